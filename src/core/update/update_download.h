#pragma once

#include <filesystem>
#include <string_view>

#include "core/update/update_services.h"

namespace reelnest::update {

// Streams the archive at `url` into `filename` (created or truncated) behind the download
// progress window. With a Content-Length, every chunk moves the window's bar, percentage and
// speed and then lets the application handle all pending events; without one the window is
// never updated. A status of 400 or above, a network or disk failure, an address that is not
// a verified channel or a window closed by the user fails: the log gets
// "خطا در دانلود آپدیت: {error}", the window is closed and the partial file stays.
bool download_update(const UpdateServices& services, std::string_view url,
                     const std::filesystem::path& filename);

}  // namespace reelnest::update
