#pragma once

#include <string>
#include <string_view>

#include "core/base/context.h"
#include "core/net/http_client.h"

namespace reelnest::download {

// The file name a direct link is saved under. The link's last path segment, percent-decoded,
// wins when it holds a dot. Otherwise the answer's Content-Disposition header names the file,
// as filename*=UTF-8''{percent-encoded} or as filename={name} with or without quotes; failing
// both, "download_{YYYYMMDD}_{HHMMSS}" of the local time, without an extension. Every result is
// free of the characters Windows forbids in file names. Never fails.
std::string _guess_filename_from_url(const base::Context& ctx, std::string_view url,
                                     const net::Response* response = nullptr);

}  // namespace reelnest::download
