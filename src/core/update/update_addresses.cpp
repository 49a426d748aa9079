#include "core/update/update_addresses.h"

#include <algorithm>
#include <stdexcept>

#include "core/base/constants.h"

namespace reelnest::update {
namespace {

std::string_view without_trailing_slashes(std::string_view url) {
  while (!url.empty() && url.back() == '/') {
    url.remove_suffix(1);
  }
  return url;
}

std::string lower_ascii(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lowered;
}

// The part of `url` after the scheme's "://", empty when there is none.
std::string_view after_scheme(std::string_view url) {
  const std::size_t separator = url.find("://");
  return separator == std::string_view::npos ? std::string_view() : url.substr(separator + 3);
}

// The host of an absolute URL, lower case, without user information, port or IPv6 brackets.
std::string host_of(std::string_view url) {
  std::string_view authority = after_scheme(url);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    return lower_ascii(authority.substr(1, close == std::string_view::npos ? close : close - 1));
  }
  return lower_ascii(authority.substr(0, authority.find(':')));
}

// 127.x.y.z written as four decimal numbers.
bool is_loopback_ipv4(std::string_view host) {
  int parts = 0;
  std::string_view first;
  while (true) {
    const std::size_t dot = host.find('.');
    const std::string_view part = host.substr(0, dot);
    if (part.empty() || part.size() > 3 ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoi(std::string(part)) > 255) {
      return false;
    }
    if (parts++ == 0) {
      first = part;
    }
    if (dot == std::string_view::npos) {
      break;
    }
    host.remove_prefix(dot + 1);
  }
  return parts == 4 && first == "127";
}

bool is_loopback_host(const std::string& host) {
  return host == "localhost" || host == "::1" || is_loopback_ipv4(host);
}

}  // namespace

std::string version_file_url(std::string_view update_url) {
  return std::string(without_trailing_slashes(update_url)) + "/" + std::string(base::VERSION_FILE);
}

std::string archive_url(std::string_view update_url, std::string_view version) {
  return std::string(without_trailing_slashes(update_url)) + "/" + archive_file_name(version);
}

std::string archive_file_name(std::string_view version) {
  return "Reelnest-" + std::string(version) + ".zip";
}

std::string product_page_url(std::string_view site_url) {
  return std::string(without_trailing_slashes(site_url)) + "/reelnest";
}

std::string site_domain(std::string_view site_url) {
  return after_scheme(site_url).empty() ? std::string(site_url) : host_of(site_url);
}

bool is_verified_channel(std::string_view url) {
  const std::string scheme = lower_ascii(url.substr(0, url.find("://")));
  if (after_scheme(url).empty()) {
    return false;
  }
  return scheme == "https" || (scheme == "http" && is_loopback_host(host_of(url)));
}

void require_verified_channel(std::string_view url) {
  if (!is_verified_channel(url)) {
    throw std::runtime_error("آدرس سرور آپدیت باید HTTPS باشد: " + std::string(url));
  }
}

}  // namespace reelnest::update
