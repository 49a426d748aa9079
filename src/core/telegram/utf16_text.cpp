/*
 * Spells a number with Persian digits, character by character from std::to_string, so a leading
 * minus sign stays in front.
 */
#include "core/telegram/utf16_text.h"

namespace reelnest::telegram {

std::string persian_number(long long number) {
  static constexpr const char* DIGITS[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
  std::string text;
  for (const char c : std::to_string(number)) {
    text += c == '-' ? "-" : DIGITS[c - '0'];
  }
  return text;
}

}  // namespace reelnest::telegram
