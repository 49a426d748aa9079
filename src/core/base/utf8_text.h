#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Checks of UTF-8 text by the well-formed sequences of the Unicode standard (table 3-7): no
// overlong forms, no surrogates, nothing past U+10FFFF.
namespace reelnest::base {

// The length of the well-formed sequence starting at `at` (1 to 4), or 0 when the bytes there
// do not form one.
std::size_t utf8_sequence_length(std::string_view text, std::size_t at);

bool is_valid_utf8(std::string_view text);

// `bytes` with every ill-formed part replaced by U+FFFD, one per maximal subpart (the longest
// prefix of a well-formed sequence, or one byte), as the Unicode standard recommends.
std::string replace_invalid_utf8(std::string_view bytes);

// The longest start of `text` within `max_bytes` that ends at a code-point boundary: a character
// that does not fit whole is left out. Each byte of an ill-formed part counts as one character.
std::string truncate_utf8(std::string_view text, std::size_t max_bytes);

}  // namespace reelnest::base
