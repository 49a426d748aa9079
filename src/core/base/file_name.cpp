#include "core/base/file_name.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace reelnest::base {
namespace {

constexpr std::string_view FORBIDDEN{"<>:\"/\\|?*\0", 10};

// Device names Windows keeps for itself in every folder, whatever follows the first dot.
// Windows reads the superscript digits ¹ ² ³ as 1 2 3 in them.
constexpr std::array<std::string_view, 30> RESERVED_NAMES{
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5",   "COM6",
    "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6",   "LPT7",
    "LPT8", "LPT9", "COM¹", "COM²", "COM³", "LPT¹", "LPT²", "LPT³", "CONIN$", "CONOUT$"};

bool is_control_character(char c) {
  return c > '\0' && static_cast<unsigned char>(c) < 0x20;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The length of the reserved device name `name` starts with, before its first dot; 0 if none.
// Windows also ignores spaces between the device name and the dot.
std::size_t reserved_stem_length(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') {
    stem.remove_suffix(1);
  }
  const bool reserved =
      std::any_of(RESERVED_NAMES.begin(), RESERVED_NAMES.end(),
                  [stem](std::string_view r) { return equals_ignoring_case(stem, r); });
  return reserved ? stem.size() : 0;
}

}  // namespace

std::string sanitize_filename(std::string_view name) {
  std::string clean;
  clean.reserve(name.size() + 1);
  for (const char c : name) {
    if (is_control_character(c)) {
      clean += ' ';  // a tab or a line break from a title separates words
    } else if (FORBIDDEN.find(c) == std::string_view::npos) {
      clean += c;
    }
  }
  while (!clean.empty() && (clean.back() == '.' || clean.back() == ' ')) {
    clean.pop_back();
  }
  if (const std::size_t stem = reserved_stem_length(clean); stem > 0) {
    clean.insert(stem, 1, '_');
  }
  return clean;
}

}  // namespace reelnest::base
