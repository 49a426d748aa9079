#pragma once

#include <filesystem>
#include <string_view>

#include "core/update/update_services.h"

namespace reelnest::update {

// Streams the archive at `url` into `filename` (created or truncated) behind the download
// progress window. With a Content-Length, every chunk moves the window's bar, percentage and
// speed; without one the window is never updated. A status of 400 or above, a network or disk
// failure, a transfer slower than the waits' stall limit, an archive longer than the install
// target's max_archive_bytes (announced or received) or an address that is not a verified
// channel (a redirect is refused before it is followed) fails: the log gets
// "خطا در دانلود آپدیت: {error}", the window is closed and the partial file is removed.
// Cancelling (closing the window, or a stop asked for through the interface) fails too, and
// logs "دانلود آپدیت لغو شد" at INFO instead.
bool download_update(const UpdateServices& services, std::string_view url,
                     const std::filesystem::path& filename);

}  // namespace reelnest::update
