/*
 * Cuts views out of a URL or path without copying, so a result points into the caller's characters
 * and must not outlive them. The path is found by peeling the scheme and host off the front, then
 * the query, fragment and parameters off the back.
 */
#include "core/download/url_path.h"

#include <algorithm>

namespace reelnest::download {
namespace {

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_scheme_character(char c) {
  return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

std::string_view without_scheme(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !is_ascii_letter(url.front())) {
    return url;
  }
  const std::string_view scheme = url.substr(0, colon);
  if (!std::all_of(scheme.begin(), scheme.end(), is_scheme_character)) {
    return url;
  }
  return url.substr(colon + 1);
}

}  // namespace

std::string_view url_path(std::string_view url) {
  std::string_view rest = without_scheme(url);
  if (rest.starts_with("//")) {
    // Searching from 2 steps over the "//" itself; a host with nothing after it leaves an empty
    // path.
    const std::size_t host_end = rest.find_first_of("/?#", 2);
    rest = host_end == std::string_view::npos ? std::string_view() : rest.substr(host_end);
  }
  rest = rest.substr(0, rest.find_first_of("?#"));
  // Only a ";" after the last slash cuts: "/a;b/c;d" gives "/a;b/c".
  const std::size_t last_slash = rest.rfind('/');
  const std::size_t parameters =
      rest.find(';', last_slash == std::string_view::npos ? 0 : last_slash);
  return rest.substr(0, parameters);
}

std::string_view last_path_segment(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

}  // namespace reelnest::download
