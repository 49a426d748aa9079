#pragma once

#include <cstddef>
#include <string_view>

#include "core/telegram/post_text_split.h"

// A channel post is at most its first part and one reply. A text longer than that has its
// summary (the line of sharing::SUMMARY_LABEL, up to the separator line) shortened after a whole
// word, with "…", as little as the whole post then needs: the links, the signature and the
// hashtags after it stay whole. A text without a summary, or one too long even with its summary
// shortened to "…", keeps its summary and loses its end to split_post_text's cut.
namespace reelnest::telegram {

SplitPost fit_post_text(std::string_view text, std::size_t first_limit = CAPTION_LIMIT);

}  // namespace reelnest::telegram
