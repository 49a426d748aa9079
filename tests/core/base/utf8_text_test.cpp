#include "core/base/utf8_text.h"

#include <gtest/gtest.h>

namespace reelnest::base {
namespace {

TEST(Utf8Text, TruncatingKeepsWholeCharacters) {
  struct Case {
    std::string text;
    std::size_t max_bytes;
    std::string expected;
  };
  const std::string fa = "\xD9\x81\xDB\x8C\xD9\x84\xD9\x85";  // "فیلم", two bytes a letter
  const std::string emoji = "\xF0\x9F\x8E\xAC";               // four bytes
  const Case cases[] = {
      {"movie", 10, "movie"},
      {"movie", 5, "movie"},
      {"movie", 3, "mov"},
      {"movie", 0, ""},
      {fa, 8, fa},
      {fa, 7, fa.substr(0, 6)},
      {fa, 1, ""},
      {"a" + emoji + "b", 4, "a"},
      {"a" + emoji + "b", 5, "a" + emoji},
      // An ill-formed part is cut byte by byte; the text it is in is otherwise kept.
      {"a\xE2\x82z", 2, "a\xE2"},
      {"\xFF\xFF\xFF", 2, "\xFF\xFF"},
  };
  for (const auto& [text, max_bytes, expected] : cases) {
    EXPECT_EQ(base::truncate_utf8(text, max_bytes), expected) << text << " " << max_bytes;
  }
}

}  // namespace
}  // namespace reelnest::base
