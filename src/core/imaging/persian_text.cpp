#include "core/imaging/persian_text.h"

#include <fribidi.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/base/utf8_text.h"

namespace reelnest::imaging {
namespace {

bool is_arabic_diacritic(char32_t c) {
  return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
         (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 ||
         c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED) || (c >= 0x08D3 && c <= 0x08FF);
}

// Shaping leaves U+FEFF where a ligature swallowed its second letter; ZWNJ and ZWJ have done
// their work once the letters carry their forms, and most fonts draw them as boxes.
bool is_zero_width_placeholder(char32_t c) {
  return c == 0xFEFF || c == 0x200C || c == 0x200D;
}

// Format characters that mean something to the bidirectional algorithm (marks, embeddings,
// isolates) or nothing visible at all (zero width space, soft hyphen, word joiner); once the
// line is in visual order none of them is drawn.
bool is_invisible_format_character(char32_t c) {
  return c == 0x200B || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2069) || c == 0x00AD || c == 0xFEFF;
}

}  // namespace

std::u32string code_points_of(std::string_view bytes) {
  if (bytes.empty()) {
    return {};
  }
  // FriBidi trusts its input: a cut-off sequence would make it read past the end.
  const std::string utf8 = base::replace_invalid_utf8(bytes);
  std::vector<FriBidiChar> buffer(utf8.size() + 1);
  const FriBidiStrIndex length = fribidi_charset_to_unicode(
      FRIBIDI_CHAR_SET_UTF8, utf8.data(), static_cast<FriBidiStrIndex>(utf8.size()), buffer.data());
  return std::u32string(buffer.begin(), buffer.begin() + length);
}

std::string utf8_of_code_points(std::u32string_view text) {
  if (text.empty()) {
    return {};
  }
  std::vector<FriBidiChar> input(text.begin(), text.end());
  std::string output(text.size() * 4 + 1, '\0');
  const FriBidiStrIndex length =
      fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, input.data(),
                                 static_cast<FriBidiStrIndex>(input.size()), output.data());
  output.resize(static_cast<std::size_t>(length));
  return output;
}

std::string prepare_persian_text(std::string_view text) {
  std::u32string logical = code_points_of(text);
  std::erase_if(logical, is_arabic_diacritic);
  if (logical.empty()) {
    return {};
  }
  std::vector<FriBidiChar> input(logical.begin(), logical.end());
  std::vector<FriBidiChar> visual(input.size() + 1);
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (fribidi_log2vis(input.data(), static_cast<FriBidiStrIndex>(input.size()), &direction,
                      visual.data(), nullptr, nullptr, nullptr) == 0) {
    throw std::runtime_error("text cannot be reordered for drawing");
  }
  std::u32string result(visual.begin(), visual.begin() + static_cast<long>(input.size()));
  std::erase_if(result, [](char32_t c) {
    return is_zero_width_placeholder(c) || is_invisible_format_character(c);
  });
  return utf8_of_code_points(result);
}

}  // namespace reelnest::imaging
