#pragma once

#include <string_view>

namespace reelnest::download {

// The path of a URL as a lenient URL parser reads it: without the scheme, the host (after "//"),
// the query after "?", the fragment after "#" and the ";" parameters of its last segment.
// Any text is accepted; nothing is decoded.
std::string_view url_path(std::string_view url);

// The text after the last "/" or "\" of `path`, or all of it when it has neither.
std::string_view last_path_segment(std::string_view path);

}  // namespace reelnest::download
