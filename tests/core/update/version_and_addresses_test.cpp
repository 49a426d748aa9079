/*
 * Pins down the text rules behind an update: how two version texts compare, which texts count as
 * versions, how addresses grow out of a base URL, and which URLs pass as a verified channel. The
 * longer tests walk a table and print the failing input, so a new case is one more row. The tests
 * share no state and need no order.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/net/url_host.h"
#include "core/update/update_addresses.h"
#include "core/update/version_text.h"

namespace reelnest::update {
namespace {

// The order is that of characters, not numbers. "6.10.0" against "6.5.2" is settled at the third
// character, where '1' sorts before '5', so it is not newer; "10.0.0" loses at its first. A text
// that extends the other sorts after it, so "6.5.2-beta" is newer and "6.5" is not.
TEST(VersionText, NewerMeansLaterInPlainTextOrder) {
  struct Case {
    const char* server;
    bool newer;
  };
  for (const Case& c : {Case{"6.5.3", true},
                        {"6.6", true},
                        {"7", true},
                        {"6.5.2-beta", true},
                        {"6.5.2", false},
                        {"6.10.0", false},
                        {"10.0.0", false},
                        {"6.5", false},
                        {"6.5.1", false}}) {
    EXPECT_EQ(is_newer_version(c.server, "6.5.2"), c.newer) << c.server;
  }
}

TEST(VersionText, OnlyWholeVersionsWithAnOptionalSuffixAreVersions) {
  // The 64 nines here and the 65 below fix the longest accepted text at 64 characters.
  for (const std::string& good :
       {std::string("6.5.3"), std::string("7"), std::string("7.0.0-rc_1+build2"),
        std::string("6.5.2-beta.2"), std::string(64, '9')}) {
    EXPECT_TRUE(is_version_text(good)) << good;
  }
  // A version becomes part of a file name and a URL, so slashes, backslashes, spaces and queries
  // must be refused, and so must digits outside ASCII.
  for (const std::string& bad :
       {std::string(), std::string(65, '9'), std::string("<html><body>6.5.3</body></html>"),
        std::string("../../evil"), std::string("6.5.3/x"), std::string("6.5 3"),
        std::string("6.5\\3"), std::string("۶.۵.۳"), std::string("6.5.3?x=1"),
        // cut off, or with text after the version
        std::string("6."), std::string("6.5."), std::string("6..5"), std::string(".6"),
        std::string("6.5.3-"), std::string("6.5.3beta"), std::string("v6.6"),
        std::string("6.5.3_x"), std::string("6.5.3+x")}) {
    EXPECT_FALSE(is_version_text(bad)) << bad;
  }
}

TEST(VersionText, SurroundingWhiteSpaceIsIgnored) {
  EXPECT_EQ(trim_version_text("6.5.2\n"), "6.5.2");
  EXPECT_EQ(trim_version_text(" \t6.5.3\r\n"), "6.5.3");
  // White space alone trims to an empty text, which the test above shows is no version.
  EXPECT_EQ(trim_version_text("\n\n"), "");
}

TEST(UpdateAddresses, ServerResourcesAndProductPage) {
  // A base with or without its final slash must give the same addresses, with no doubled slash.
  for (const char* base :
       {"https://reelnest.example/updates", "https://reelnest.example/updates/"}) {
    EXPECT_EQ(version_file_url(base), "https://reelnest.example/updates/version.txt");
    EXPECT_EQ(archive_url(base, "6.5.3"), "https://reelnest.example/updates/Reelnest-6.5.3.zip");
  }
  EXPECT_EQ(archive_file_name("6.5.3"), "Reelnest-6.5.3.zip");
  EXPECT_EQ(product_page_url("https://reelnest.example/"), "https://reelnest.example/reelnest");
  EXPECT_EQ(net::site_domain("https://reelnest.example"), "reelnest.example");
  // The user, port, path and query are dropped and the host is put in lower case.
  EXPECT_EQ(net::site_domain("https://user@Reelnest.Example:8443/x?y"), "reelnest.example");
}

TEST(UpdateAddresses, OnlyHttpsOrLoopbackIsAVerifiedChannel) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view url;
    bool verified;
  };
  for (const Case& c : {Case{"https://reelnest.example/updates", true},
                        {"HTTPS://reelnest.example", true},
                        {"http://127.0.0.1:8080/updates", true},
                        {"http://127.9.0.1/", true},
                        {"http://localhost/updates", true},
                        {"http://[::1]:8080/", true},
                        {"https://reelnest.example/\xD9\x81", true},
                        {"http://reelnest.example/updates", false},
                        {"http://127.0.0.1.reelnest.example/", false},
                        {"http://127.0.0.1@reelnest.example/", false},
                        {"http://127.1/", false},
                        {"http://127.0.0.256/", false},
                        {"ftp://127.0.0.1/", false},
                        {"file:///tmp/Reelnest-6.5.3.zip", false},
                        {"reelnest.example/updates", false},
                        {"https://", false},
                        {"", false},
                        // libcurl reads a URL only up to a NUL; no control character is taken.
                        {"http://evil.example\0@127.0.0.1/"sv, false},
                        {"https://reelnest.example/\0"sv, false},
                        {"https://reelnest.example/up\ndates", false},
                        {"https://reelnest.example/\t", false},
                        {"https://reelnest.example/\x7f", false}}) {
    EXPECT_EQ(is_verified_channel(c.url), c.verified) << c.url;
  }
  EXPECT_THROW(require_verified_channel("http://reelnest.example/updates"), std::runtime_error);
  EXPECT_NO_THROW(require_verified_channel("https://reelnest.example/updates"));
}

}  // namespace
}  // namespace reelnest::update
