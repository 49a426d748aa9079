/*
 * Converts between UTF-8 and UTF-16 by calling the system twice, first for the size and then for
 * the text.
 */
#pragma once

// Included by the Windows files of the platform layer only: the system speaks UTF-16, the
// program UTF-8.
#include <windows.h>

#include <string>
#include <string_view>

namespace reelnest::platform {

inline std::wstring wide_from_utf8(std::string_view text) {
  // The system functions treat a length of 0 as an error, so empty text is answered here.
  if (text.empty()) {
    return {};
  }
  // The length is passed explicitly, so no final NUL is counted: the two bytes of "é" give a size
  // of 1.
  const int size =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

inline std::string utf8_from_wide(std::wstring_view wide) {
  if (wide.empty()) {
    return {};
  }
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
  return text;
}

}  // namespace reelnest::platform
