#include "core/base/utf8_text.h"

#include <algorithm>

namespace reelnest::base {
namespace {

constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

struct SequenceShape {
  std::size_t length;  // 0 for a byte that starts no sequence
  unsigned char second_low;
  unsigned char second_high;
};

// The lead byte fixes the length and the range of the second byte; later bytes are 80..BF.
SequenceShape shape_of(unsigned char lead) {
  if (lead < 0x80) {
    return {1, 0, 0};
  }
  // C0 and C1 could only start overlong forms, so they fall through to length 0, as do 80..BF and
  // F5..FF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    return {2, 0x80, 0xBF};
  }
  if (lead == 0xE0) {
    return {3, 0xA0, 0xBF};
  }
  // Must come before the E1..EF test, which includes ED; a second byte above 9F would encode a
  // surrogate.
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

// How many bytes from `at` on belong to the sequence its lead byte starts (at least 1), and
// whether they make the whole sequence.
std::size_t well_formed_prefix(std::string_view text, std::size_t at, bool& complete) {
  const SequenceShape shape = shape_of(static_cast<unsigned char>(text[at]));
  std::size_t taken = 1;
  while (shape.length > 1 && taken < shape.length && at + taken < text.size()) {
    const auto next = static_cast<unsigned char>(text[at + taken]);
    const unsigned char low = taken == 1 ? shape.second_low : 0x80;
    const unsigned char high = taken == 1 ? shape.second_high : 0xBF;
    // The offending byte is not taken, so it can start the next sequence: E2 82 41 yields a prefix
    // of 2, then 41 on its own.
    if (next < low || next > high) {
      break;
    }
    ++taken;
  }
  complete = shape.length > 0 && taken == shape.length;
  return taken;
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view text, std::size_t at) {
  bool complete = false;
  const std::size_t taken = well_formed_prefix(text, at, complete);
  return complete ? taken : 0;
}

bool is_valid_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8_sequence_length(text, at);
    if (length == 0) {
      return false;
    }
    at += length;
  }
  return true;
}

std::string replace_invalid_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    bool complete = false;
    const std::size_t taken = well_formed_prefix(bytes, at, complete);
    if (complete) {
      text.append(bytes.substr(at, taken));
    } else {
      text.append(REPLACEMENT_CHARACTER);
    }
    at += taken;
  }
  return text;
}

std::string truncate_utf8(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) {
    return std::string(text);
  }
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t length = std::max<std::size_t>(utf8_sequence_length(text, end), 1);
    // With max_bytes 4 and two three-byte characters, end stops at 3, because 3 + 3 exceeds 4.
    if (end + length > max_bytes) {
      break;
    }
    end += length;
  }
  return std::string(text.substr(0, end));
}

}  // namespace reelnest::base
