#pragma once

#include <string>
#include <string_view>

// The parts of an absolute URL the program shows or checks.
namespace reelnest::net {

// ASCII letters in lower case; every other byte unchanged.
std::string lower_ascii(std::string_view text);

// The part of `url` after the scheme's "://", empty when there is none.
std::string_view url_after_scheme(std::string_view url);

// The host of an absolute URL, lower case, without user information, port or IPv6 brackets.
std::string url_host(std::string_view url);

// The host of the maker's site as the program names it ("reelnest.example"); a text without a
// scheme is returned as it is.
std::string site_domain(std::string_view site_url);

}  // namespace reelnest::net
