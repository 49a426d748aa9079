#pragma once

#include <string>
#include <string_view>

// The addresses the updater reaches: the update server's two resources and the product page.
namespace reelnest::update {

// "{update_url}/version.txt"; a trailing "/" of the setting is not doubled.
std::string version_file_url(std::string_view update_url);
// "{update_url}/Reelnest-{version}.zip"
std::string archive_url(std::string_view update_url, std::string_view version);
// "Reelnest-{version}.zip", the archive's local file name.
std::string archive_file_name(std::string_view version);

// The page "/reelnest" on the maker's site.
std::string product_page_url(std::string_view site_url);

// Downloaded code may only come over a verified channel: an https:// address (libcurl verifies
// the certificate), or an http:// address on the loopback interface (a server on this machine).
bool is_verified_channel(std::string_view url);
// Throws std::runtime_error naming the address when it is not a verified channel.
void require_verified_channel(std::string_view url);

}  // namespace reelnest::update
