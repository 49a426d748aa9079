#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace reelnest::base {

// Paths meet the program's text (log lines, JSON, Persian names) as UTF-8 on every platform.
inline std::string utf8_of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

inline std::filesystem::path path_from_utf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace reelnest::base
