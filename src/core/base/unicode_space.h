#pragma once

#include <string_view>
#include <vector>

// White space as the user types and pastes it: the characters Python's str.isspace() accepts
// (ASCII white space, U+001C–U+001F, U+0085, NBSP, U+1680, U+2000–U+200A, U+2028, U+2029,
// U+202F, U+205F, U+3000). Text is UTF-8; bytes that form no character are never white space.
namespace reelnest::base {

bool is_unicode_space(char32_t c);

// `text` without the white space around it, as str.strip().
std::string_view strip_unicode_space(std::string_view text);

// The non-empty runs between white space, as str.split().
std::vector<std::string_view> split_at_unicode_space(std::string_view text);

// A pasted link without the white space and the invisible marks that copying from a page or a
// chat leaves around it (U+200B, U+200E, U+200F, U+FEFF).
std::string_view strip_pasted_link(std::string_view text);

}  // namespace reelnest::base
