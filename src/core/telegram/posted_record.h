#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/context.h"
#include "core/store/data_documents.h"
#include "core/store/json_text.h"
#include "core/telegram/title_post.h"

// The titles posted to a channel, kept as the encrypted document "telegram_posts.json":
//   {"posts": [{"imdb_id": "tt0133093", "chat_id": "@channel", "mode": "sub",
//               "message_ids": [12, 13, 14], "link": "https://t.me/channel/12",
//               "posted_at": "2026-03-14T15:09:26"}, ...]}
// A title counts as posted to a channel when an entry names both. An unreadable document is an
// empty record. Shared by the share window and the posting queue through the data store, which
// makes each addition one read-modify-write.
namespace reelnest::telegram {

inline constexpr std::string_view POSTED_RECORD_FILE = store::POSTED_RECORD.file_name;

class PostedRecord {
 public:
  explicit PostedRecord(const base::Context& context) : context_(context) {}

  // The entry of the title's latest post to the channel, if any.
  std::optional<store::Json> find(std::string_view imdb_code, std::string_view chat_id) const;

  // Adds an entry; a title without a code is not recorded. A failure to write is logged
  // (ERROR), not passed on: the post is out already.
  void add(const TitlePost& post, std::string_view chat_id, const PostedMessages& sent);

 private:
  const base::Context& context_;
};

}  // namespace reelnest::telegram
