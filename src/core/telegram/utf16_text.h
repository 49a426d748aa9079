#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Telegram measures captions and messages in UTF-16 code units: a letter of the Basic
// Multilingual Plane (Persian included) counts 1, an emoji beyond it (U+1F37F) counts 2.
namespace reelnest::telegram {

// The UTF-16 length of UTF-8 text; a byte that starts no valid sequence counts 1.
std::size_t utf16_length(std::string_view utf8);

// The number with Persian digits (870 gives "۸۷۰").
std::string persian_number(long long number);

}  // namespace reelnest::telegram
