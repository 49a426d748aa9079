/*
 * Builds the updater's addresses from the settings and decides which of them may be contacted. The
 * address builders strip trailing slashes and then add one of their own, and the remote and local
 * archive names come from the same function. The channel test combines scheme and host; its
 * throwing form lets callers stop before or after a request.
 */
#include "core/update/update_addresses.h"

#include <algorithm>
#include <stdexcept>

#include "core/base/constants.h"
#include "core/net/url_host.h"

namespace reelnest::update {
namespace {

std::string_view without_trailing_slashes(std::string_view url) {
  while (!url.empty() && url.back() == '/') {
    url.remove_suffix(1);
  }
  return url;
}

// 127.x.y.z written as four decimal numbers.
bool is_loopback_ipv4(std::string_view host) {
  int parts = 0;
  std::string_view first;
  while (true) {
    const std::size_t dot = host.find('.');
    const std::string_view part = host.substr(0, dot);
    // The length and digit tests come before stoi, which therefore cannot throw or overflow.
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

// Whole-name comparison, so "localhost.example.com" is not taken for this machine.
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

bool is_verified_channel(std::string_view url) {
  // Without "://" the whole text counts as the scheme, so "example.com" matches neither accepted
  // one.
  const std::string scheme = net::lower_ascii(url.substr(0, url.find("://")));
  if (net::url_after_scheme(url).empty()) {
    return false;
  }
  return scheme == "https" || (scheme == "http" && is_loopback_host(net::url_host(url)));
}

void require_verified_channel(std::string_view url) {
  if (!is_verified_channel(url)) {
    throw std::runtime_error("آدرس سرور آپدیت باید HTTPS باشد: " + std::string(url));
  }
}

}  // namespace reelnest::update
