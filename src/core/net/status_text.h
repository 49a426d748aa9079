#pragma once

#include <string>
#include <string_view>

namespace reelnest::net {

// The standard reason phrase of a status ("Not Found"), or empty text for one it does not know.
// HTTP/2 answers carry no reason phrase of their own.
std::string_view standard_reason_phrase(long status);

// "404 Client Error: Not Found for url: {url}" (5xx: "Server Error"); the URL without its key.
std::string http_status_error_text(long status, std::string_view reason, std::string_view url);

}  // namespace reelnest::net
