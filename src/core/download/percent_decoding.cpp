/*
 * Decodes in one pass to raw bytes and repairs the UTF-8 only at the end, because one character
 * may span several escapes: "%C3%A9" is a single letter once both bytes are joined.
 */
#include "core/download/percent_decoding.h"

#include <optional>

#include "core/base/utf8_text.h"

namespace reelnest::download {
namespace {

std::optional<int> hex_digit_value(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return std::nullopt;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // The length test keeps both digits inside the text, so a trailing "%4" is copied as it is.
    const std::optional<int> high =
        text[i] == '%' && i + 2 < text.size() ? hex_digit_value(text[i + 1]) : std::nullopt;
    const std::optional<int> low = high ? hex_digit_value(text[i + 2]) : std::nullopt;
    if (low) {
      bytes.push_back(static_cast<char>(*high * 16 + *low));
      i += 3;
    } else {
      // Only one character is consumed, so a '%' right after a stray one can still start an
      // escape: "%%41" gives "%A".
      bytes.push_back(text[i]);
      ++i;
    }
  }
  return base::replace_invalid_utf8(bytes);
}

}  // namespace reelnest::download
