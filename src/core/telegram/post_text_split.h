#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A post longer than Telegram takes in one piece is sent as a first part (a photo's caption, or
// the first message) and the rest as one reply message; what does not fit that reply is left
// out and the reply ends with "…" (see fit_post_text, which shortens the summary first so that
// the end of a post is kept). Every cut falls at the last line break that
// fits, else at the last space, else between two characters that are not one visible sign (never
// inside a surrogate pair, a ZWJ emoji sequence, or before a combining mark or variation
// selector). The line break or space at a cut is dropped, and so is white space at either end of
// a part; empty parts are not sent.
namespace reelnest::telegram {

inline constexpr std::size_t CAPTION_LIMIT = 1024;  // UTF-16 code units of a photo's caption
inline constexpr std::size_t MESSAGE_LIMIT = 4096;  // UTF-16 code units of a text message

struct SplitPost {
  std::string first;  // at most `first_limit` units
  std::string reply;  // at most MESSAGE_LIMIT units; empty when the first part holds it all
  bool cut = false;   // the reply ends with "…" and text was left out
};

SplitPost split_post_text(std::string_view text, std::size_t first_limit = CAPTION_LIMIT);

}  // namespace reelnest::telegram
