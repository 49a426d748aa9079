/*
 * Cuts URLs apart with string views, without validating them; url_host narrows the text from
 * scheme to authority to host, and the order of cuts matters.
 */
#include "core/net/url_host.h"

#include <algorithm>

namespace reelnest::net {

std::string lower_ascii(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lowered;
}

std::string_view url_after_scheme(std::string_view url) {
  const std::size_t separator = url.find("://");
  return separator == std::string_view::npos ? std::string_view() : url.substr(separator + 3);
}

std::string url_host(std::string_view url) {
  std::string_view authority = url_after_scheme(url);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // Searched after the path is cut off, so an '@' in a path or query is not mistaken for the end
  // of user information.
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    // For "[::1]:8080" close is 4, so substr(1, 3) gives "::1"; without a closing bracket the rest
    // is kept.
    return lower_ascii(authority.substr(1, close == std::string_view::npos ? close : close - 1));
  }
  return lower_ascii(authority.substr(0, authority.find(':')));
}

std::string site_domain(std::string_view site_url) {
  return url_after_scheme(site_url).empty() ? std::string(site_url) : url_host(site_url);
}

}  // namespace reelnest::net
