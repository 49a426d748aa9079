#pragma once

#include <string>
#include <string_view>

namespace reelnest::imaging {

// The characters of UTF-8 text; each ill-formed part counts as one U+FFFD.
std::u32string code_points_of(std::string_view utf8);
std::string utf8_of_code_points(std::u32string_view text);

// Text in visual order, ready to be drawn as a plain left-to-right run of glyphs: Arabic-script
// letters in their contextual presentation forms (lam-alef as one ligature), diacritics and
// zero-width joiners removed, then reordered as one line whose direction is that of its first
// strong character. The invisible format characters (bidirectional marks, embeddings and
// isolates, zero width space, soft hyphen, word joiner, BOM) steer the reordering and are not
// part of the result.
std::string prepare_persian_text(std::string_view text);

}  // namespace reelnest::imaging
