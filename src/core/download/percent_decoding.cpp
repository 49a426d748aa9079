#include "download/percent_decoding.h"

#include <optional>

namespace reelnest::download {
namespace {

constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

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

struct SequenceShape {
  std::size_t length;  // 0 for a byte that starts no sequence
  unsigned char second_low;
  unsigned char second_high;
};

// The well-formed sequences of the Unicode standard (table 3-7): the lead byte fixes the length
// and the range of the second byte; later bytes are 80..BF.
SequenceShape shape_of(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) {
    return {2, 0x80, 0xBF};
  }
  if (lead == 0xE0) {
    return {3, 0xA0, 0xBF};
  }
  if (lead == 0xED) {
    return {3, 0x80, 0x9F};
  }
  if (lead >= 0xE1 && lead <= 0xEF) {
    return {3, 0x80, 0xBF};
  }
  if (lead == 0xF0) {
    return {4, 0x90, 0xBF};
  }
  if (lead >= 0xF1 && lead <= 0xF3) {
    return {4, 0x80, 0xBF};
  }
  if (lead == 0xF4) {
    return {4, 0x80, 0x8F};
  }
  return {0, 0, 0};
}

}  // namespace

std::string replace_invalid_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      text.push_back(bytes[i]);
      ++i;
      continue;
    }
    const SequenceShape shape = shape_of(lead);
    std::size_t taken = 1;
    while (shape.length > 0 && taken < shape.length && i + taken < bytes.size()) {
      const auto next = static_cast<unsigned char>(bytes[i + taken]);
      const unsigned char low = taken == 1 ? shape.second_low : 0x80;
      const unsigned char high = taken == 1 ? shape.second_high : 0xBF;
      if (next < low || next > high) {
        break;
      }
      ++taken;
    }
    if (shape.length > 0 && taken == shape.length) {
      text.append(bytes.substr(i, taken));
    } else {
      text.append(REPLACEMENT_CHARACTER);
    }
    i += taken;
  }
  return text;
}

std::string percent_decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::optional<int> high =
        text[i] == '%' && i + 2 < text.size() ? hex_digit_value(text[i + 1]) : std::nullopt;
    const std::optional<int> low = high ? hex_digit_value(text[i + 2]) : std::nullopt;
    if (low) {
      bytes.push_back(static_cast<char>(*high * 16 + *low));
      i += 3;
    } else {
      bytes.push_back(text[i]);
      ++i;
    }
  }
  return replace_invalid_utf8(bytes);
}

}  // namespace reelnest::download
