#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A post longer than Telegram takes in one piece is sent as a first part (a photo's caption, or
// the first message) and the rest as reply messages. Every cut falls at the last line break that
// fits, else at the last space, else between two characters that are not one visible sign (never
// inside a surrogate pair, a ZWJ emoji sequence, or before a combining mark or variation
// selector). The line break or space at a cut is dropped, and so is white space at either end of
// a part; empty parts are not sent.
namespace reelnest::telegram {

inline constexpr std::size_t CAPTION_LIMIT = 1024;  // UTF-16 code units of a photo's caption
inline constexpr std::size_t MESSAGE_LIMIT = 4096;  // UTF-16 code units of a text message

struct SplitPost {
  std::string first;                 // at most `first_limit` units
  std::vector<std::string> replies;  // each at most MESSAGE_LIMIT units
};

SplitPost split_post_text(std::string_view text, std::size_t first_limit = CAPTION_LIMIT);

}  // namespace reelnest::telegram
