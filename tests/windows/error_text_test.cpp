#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <system_error>

#include "core/platform/windows_error.h"

namespace reelnest::windows_test {
namespace {

bool is_utf8(const std::string& text) {
  return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

bool is_ascii(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return false;
    }
  }
  return true;
}

// Run by ctest once more under a locale whose ANSI code page is not UTF-8 and whose system texts
// are not ASCII (Russian: code page 1251), which is where the standard library's texts go wrong.
TEST(ErrorText, TheSystemsTextIsUtf8WhateverTheCodePage) {
  const std::system_error error = platform::windows_error(ERROR_ACCESS_DENIED, "cannot open x");
  const std::string text = error.what();
  EXPECT_TRUE(text.starts_with("cannot open x: ")) << text;
  EXPECT_TRUE(is_utf8(text)) << text;
  EXPECT_FALSE(text.ends_with("\n")) << text;
  EXPECT_EQ(error.code(), std::errc::permission_denied);
  EXPECT_EQ(platform::windows_error(ERROR_FILE_NOT_FOUND, "x").code(),
            std::errc::no_such_file_or_directory);
  if (::GetACP() != CP_UTF8 && !is_ascii(text)) {
    EXPECT_FALSE(is_utf8(std::system_category().message(ERROR_ACCESS_DENIED)))
        << "the standard library's text is in the ANSI code page, which this one corrects";
  }
}

TEST(ErrorText, AnUnknownCodeIsNamedByItsNumber) {
  EXPECT_EQ(platform::windows_error_category().message(0x2F0F0F0F), "Windows error 789516047");
}

}  // namespace
}  // namespace reelnest::windows_test
