#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/context.h"
#include "core/store/data_documents.h"
#include "core/store/json_text.h"
#include "core/telegram/title_post.h"

// The titles posted to a channel, kept as the encrypted document "telegram_posts.json":
//   {"posts": [{"imdb_id": "tt0133093", "chat_id": "@channel", "mode": "sub",
//               "message_ids": [12, 13, 14], "link": "https://t.me/channel/12",
//               "posted_at": "2026-03-14T15:09:26"}, ...],
//    "pending": [{"imdb_id": "tt0133093", "chat_id": "@channel", "mode": "sub",
//                 "text": "...", "poster": "/films/.../The Matrix_1.jpg" or null,
//                 "info_poster": "/films/.../composite_The Matrix_1.jpg" or null,
//                 "reason": "...", "kept_at": "2026-03-14T15:09:26"}, ...]}
// A title counts as posted to a channel when an entry of "posts" names both. "pending" holds
// the posts that did not go (postponed, or kept unsent while Telegram was out of reach), at most
// one per title and channel, to be sent later as they are; older versions read only "posts", so
// a pending post never passes for a posted one. A post whose outcome is unknown may be in the
// channel and is never kept pending. An unreadable document is an empty record. Shared by the
// share window, the posting queue and reelnest-cli through the data store, which makes each
// change one read-modify-write.
namespace reelnest::telegram {

inline constexpr std::string_view POSTED_RECORD_FILE = store::POSTED_RECORD.file_name;

struct PendingPost {
  std::string chat_id;
  TitlePost post;
  std::string reason;  // the Persian text of why it did not go
};

class PostedRecord {
 public:
  explicit PostedRecord(const base::Context& context) : context_(context) {}

  // The entry of the title's latest post to the channel, if any.
  std::optional<store::Json> find(std::string_view imdb_code, std::string_view chat_id) const;

  // Adds an entry and drops the title's pending post to the channel; a title without a code is
  // not recorded. A failure to write is logged (ERROR), not passed on: the post is out already.
  void add(const TitlePost& post, std::string_view chat_id, const PostedMessages& sent);

  // Keeps the post to be sent later, in place of the title's earlier pending post to the
  // channel; a title without a code is not kept. Never throws (ERROR line).
  void keep_pending(const TitlePost& post, std::string_view chat_id, std::string_view reason);
  // Drops the title's pending post to the channel. Never throws (ERROR line).
  void drop_pending(std::string_view imdb_code, std::string_view chat_id);
  // Every pending post, oldest first; entries that are not objects with a code and a channel
  // are passed over.
  std::vector<PendingPost> pending() const;

 private:
  const base::Context& context_;
};

}  // namespace reelnest::telegram
