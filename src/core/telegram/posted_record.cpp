/*
 * Remembers which titles went to which chat, in one encrypted document that is read anew on each
 * call. find and add share a mutex, and add appends, so the last matching entry is the newest.
 */
#include "core/telegram/posted_record.h"

#include "core/base/local_time.h"
#include "core/store/encrypted_store.h"

namespace reelnest::telegram {
namespace {

store::Json load_posts(const base::Context& context) {
  const std::optional<store::Json> document =
      store::load_encrypted_file(context, POSTED_RECORD_FILE);
  // contains must come before the lookup, because operator[] on a const object requires the key to
  // exist.
  if (document && document->is_object() && document->contains("posts") &&
      (*document)["posts"].is_array()) {
    return (*document)["posts"];
  }
  return store::Json::array();
}

// The chat ids are compared as text, so "@channel" and the numeric id of the same channel do not
// match.
bool names(const store::Json& entry, std::string_view imdb_code, std::string_view chat_id) {
  return entry.is_object() && entry.value("imdb_id", "") == imdb_code &&
         entry.value("chat_id", "") == chat_id;
}

}  // namespace

std::optional<store::Json> PostedRecord::find(std::string_view imdb_code,
                                              std::string_view chat_id) const {
  if (imdb_code.empty()) {
    return std::nullopt;
  }
  const std::lock_guard lock(mutex_);
  const store::Json posts = load_posts(context_);
  // Walks from the end, so a title posted twice gives its later entry.
  for (auto entry = posts.rbegin(); entry != posts.rend(); ++entry) {
    if (names(*entry, imdb_code, chat_id)) {
      return *entry;
    }
  }
  return std::nullopt;
}

void PostedRecord::add(const TitlePost& post, std::string_view chat_id,
                       const PostedMessages& sent) {
  if (post.imdb_code.empty()) {
    return;
  }
  store::Json entry = {
      {"imdb_id", post.imdb_code},
      {"chat_id", chat_id},
      {"mode", post.mode},
      {"message_ids", sent.message_ids},
      {"link", sent.link},
      {"posted_at", base::format_iso_date_time(base::to_local_date_time(context_.clock.now()))},
  };
  // The lock covers loading, appending and saving together: two adds that loaded the same list
  // would otherwise each save it, and the second would drop the first one's entry.
  const std::lock_guard lock(mutex_);
  try {
    store::Json posts = load_posts(context_);
    posts.push_back(std::move(entry));
    store::save_encrypted_file(context_, POSTED_RECORD_FILE, {{"posts", std::move(posts)}});
  } catch (const std::exception& error) {
    context_.log.error(std::string("خطا در ذخیره فهرست ارسالهای تلگرام: ") + error.what());
  }
}

}  // namespace reelnest::telegram
