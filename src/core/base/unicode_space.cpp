/*
 * Trims and splits UTF-8 text at Unicode white space without copying it. Both strip functions
 * share strip_where, which decodes characters from the front and then backwards from the end until
 * its test refuses one. Bytes that form no character stop the trimming and stay inside a word when
 * splitting. The results are views into the caller's text, which must outlive them.
 */
#include "core/base/unicode_space.h"

#include <cstddef>
#include <optional>

#include "core/base/utf8_text.h"

namespace reelnest::base {
namespace {

// The character at `at` and its length, or nothing for bytes that form none.
struct Decoded {
  char32_t c;
  std::size_t length;
};

std::optional<Decoded> decode_at(std::string_view text, std::size_t at) {
  const std::size_t length = utf8_sequence_length(text, at);
  if (length == 0) {
    return std::nullopt;
  }
  const auto lead = static_cast<unsigned char>(text[at]);
  // The lead byte holds the highest bits and each later byte adds six: E2 80 8B gives 0x2, then
  // 0x80, then U+200B.
  char32_t c = length == 1   ? lead
               : length == 2 ? lead & 0x1Fu
               : length == 3 ? lead & 0x0Fu
                             : lead & 0x07u;
  for (std::size_t i = 1; i < length; ++i) {
    c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
  }
  return Decoded{c, length};
}

// The start of the character that ends just before `end` (UTF-8 continuation bytes are skipped).
std::size_t start_before(std::string_view text, std::size_t end) {
  // Needs `end` above 0. The loop goes back three bytes at most, as a UTF-8 character has no more
  // than four.
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
    --start;
  }
  return start;
}

template <typename Predicate>
std::string_view strip_where(std::string_view text, Predicate strip) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const auto decoded = decode_at(text, begin);
    if (!decoded || !strip(decoded->c)) {
      break;
    }
    begin += decoded->length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t start = start_before(text, end);
    const auto decoded = decode_at(text, start);
    // The character must end exactly at `end`; otherwise stray continuation bytes after a space
    // would be stripped along with it.
    if (!decoded || start + decoded->length != end || !strip(decoded->c)) {
      break;
    }
    end = start;
  }
  return text.substr(begin, end - begin);
}

bool is_invisible_mark(char32_t c) {
  // None of these counts as white space, so only strip_pasted_link removes them.
  return c == 0x200B || c == 0x200E || c == 0x200F || c == 0xFEFF;
}

}  // namespace

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 ||
         c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::string_view strip_unicode_space(std::string_view text) {
  return strip_where(text, is_unicode_space);
}

std::vector<std::string_view> split_at_unicode_space(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t word_start = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto decoded = decode_at(text, at);
    // An ill-formed byte is stepped over singly and stays in the current word.
    const std::size_t length = decoded ? decoded->length : 1;
    if (decoded && is_unicode_space(decoded->c)) {
      // Neighbouring or leading white space leaves no run here, so no empty word is added.
      if (at > word_start) {
        words.push_back(text.substr(word_start, at - word_start));
      }
      word_start = at + length;
    }
    at += length;
  }
  // The last word has no white space after it to close it in the loop.
  if (text.size() > word_start) {
    words.push_back(text.substr(word_start));
  }
  return words;
}

std::string_view strip_pasted_link(std::string_view text) {
  return strip_where(text, [](char32_t c) { return is_unicode_space(c) || is_invisible_mark(c); });
}

}  // namespace reelnest::base
