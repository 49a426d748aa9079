#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/sharing/channel_links.h"
#include "core/store/json_text.h"

// The ready-to-post Persian text for a Telegram channel or WhatsApp group: an optional status
// line, the bold title line, one line per known fact, cast, director and summary, a separator,
// the invitation links whose switches are on, the signature and a line of hashtags. Lines are
// joined by "\n" with none after the hashtags. Values go in as they stand, without escaping.
namespace reelnest::sharing {

// The summary's line starts with this label; the separator line follows the summary after an
// empty line. A post too long for a channel is shortened in its summary, found by them.
inline constexpr std::string_view SUMMARY_LABEL = "📄 خلاصه داستان: ";
inline constexpr std::string_view SEPARATOR_LINE = "━━━━━━━━━━━━━━";

// `info_dict`, `summary` and `credits_data` are null when absent. `last_movie_info` gives the
// season count, the English title and the dub/sub mode (all absent when it is absent).
// Missing facts leave their lines out; an absent or empty `info_dict` gives only
// "❌ اطلاعات فیلم در دسترس نیست".
std::string format_movie_info_for_social(const store::Json& info_dict, const store::Json& summary,
                                         const store::Json& credits_data,
                                         std::string_view media_type,
                                         std::string_view status_message,
                                         const std::optional<store::Json>& last_movie_info,
                                         const ChannelLinks& links);

// The post for the last title built, from its record's "info_dict", "summary", "credits_data"
// and "media_type" ("movie" when it has none).
std::string format_last_movie_for_social(const std::optional<store::Json>& last_movie_info,
                                         const ChannelLinks& links,
                                         std::string_view status_message = "");

}  // namespace reelnest::sharing
