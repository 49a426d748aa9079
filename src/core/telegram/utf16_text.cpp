#include "core/telegram/utf16_text.h"

#include "core/base/utf8_text.h"

namespace reelnest::telegram {

std::size_t utf16_length(std::string_view utf8) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t length = base::utf8_sequence_length(utf8, i);
    if (length == 0) {
      ++units;
      ++i;
      continue;
    }
    units += length == 4 ? 2 : 1;
    i += length;
  }
  return units;
}

std::string persian_number(long long number) {
  static constexpr const char* kDigits[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
  std::string text;
  for (const char c : std::to_string(number)) {
    text += c == '-' ? "-" : kDigits[c - '0'];
  }
  return text;
}

}  // namespace reelnest::telegram
