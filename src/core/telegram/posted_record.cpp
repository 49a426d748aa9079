/*
 * Keeps the posted and the pending lists in one stored document, read afresh on each lookup and
 * changed only inside the store's update callback. add appends to the posted list and removes the
 * matching pending entry in the same update, so a title is not left in both by a half-done change.
 * keep_pending and drop_pending touch the pending list alone, and pending turns its entries back
 * into posts. Write failures end as log lines.
 */
#include "core/telegram/posted_record.h"

#include "core/base/local_time.h"
#include "core/base/utf8_path.h"
#include "core/store/data_store.h"

namespace reelnest::telegram {
namespace {

constexpr const char* POSTS = "posts";
constexpr const char* PENDING = "pending";

// Returns a copy, and an empty array for a missing or wrongly typed list, so a damaged document
// reads as one without entries.
store::Json list_in(const store::Json& document, const char* member) {
  if (!document.is_object()) {
    return store::Json::array();
  }
  const auto list = document.find(member);
  return list != document.end() && list->is_array() ? *list : store::Json::array();
}

// A missing member compares as an empty string, so an empty code would match entries that have
// none; find, add and keep_pending turn such a code away first.
bool names(const store::Json& entry, std::string_view imdb_code, std::string_view chat_id) {
  return entry.is_object() && entry.value("imdb_id", "") == imdb_code &&
         entry.value("chat_id", "") == chat_id;
}

// `list` without the entries that name the title and the channel.
store::Json without(const store::Json& list, std::string_view imdb_code, std::string_view chat_id) {
  store::Json kept = store::Json::array();
  for (const store::Json& entry : list) {
    if (!names(entry, imdb_code, chat_id)) {
      kept.push_back(entry);
    }
  }
  return kept;
}

store::Json path_or_null(const std::optional<std::filesystem::path>& path) {
  return path ? store::Json(base::utf8_of(*path)) : store::Json(nullptr);
}

// The reverse of path_or_null: null, a missing member and an empty string all mean no picture.
std::optional<std::filesystem::path> path_member(const store::Json& entry, const char* key) {
  const auto member = entry.find(key);
  if (member == entry.end() || !member->is_string() || member->get<std::string>().empty()) {
    return std::nullopt;
  }
  return base::path_from_utf8(member->get<std::string>());
}

std::string text_member(const store::Json& entry, const char* key) {
  const auto member = entry.find(key);
  return member != entry.end() && member->is_string() ? member->get<std::string>() : std::string();
}

}  // namespace

std::optional<store::Json> PostedRecord::find(std::string_view imdb_code,
                                              std::string_view chat_id) const {
  if (imdb_code.empty()) {
    return std::nullopt;
  }
  const store::Json posts = list_in(context_.store->read(store::POSTED_RECORD), POSTS);
  // add appends, so walking from the end meets the latest post first: with two entries for the
  // same title and channel, the second is returned.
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
  try {
    context_.store->update(store::POSTED_RECORD, [&](store::Json& document) {
      store::Json posts = list_in(document, POSTS);
      posts.push_back(std::move(entry));
      // The lists are read before this, so replacing a document that is not an object loses no
      // usable entry, and the assignment by name below has an object to work on.
      if (!document.is_object()) {
        document = store::Json::object();
      }
      document[POSTS] = std::move(posts);
      // A document that has no pending list is not given an empty one.
      if (document.contains(PENDING)) {
        document[PENDING] = without(list_in(document, PENDING), post.imdb_code, chat_id);
      }
      return true;
    });
  } catch (const std::exception& error) {
    context_.log.error(std::string("خطا در ذخیره فهرست ارسالهای تلگرام: ") + error.what());
  }
}

void PostedRecord::keep_pending(const TitlePost& post, std::string_view chat_id,
                                std::string_view reason) {
  if (post.imdb_code.empty()) {
    return;
  }
  store::Json entry = {
      {"imdb_id", post.imdb_code},
      {"chat_id", chat_id},
      {"mode", post.mode},
      {"text", post.text},
      {"poster", path_or_null(post.poster)},
      {"info_poster", path_or_null(post.info_poster)},
      {"reason", reason},
      {"kept_at", base::format_iso_date_time(base::to_local_date_time(context_.clock.now()))},
  };
  try {
    context_.store->update(store::POSTED_RECORD, [&](store::Json& document) {
      // Removing the old entry before appending keeps one per title and channel, and moves a post
      // that is kept again to the end of the list.
      store::Json pending = without(list_in(document, PENDING), post.imdb_code, chat_id);
      pending.push_back(std::move(entry));
      if (!document.is_object()) {
        document = store::Json::object();
      }
      if (!document.contains(POSTS)) {
        document[POSTS] = store::Json::array();  // the member older versions read
      }
      document[PENDING] = std::move(pending);
      return true;
    });
    // Follows the update inside the try block, so a failed write logs the error and not this line.
    context_.log.info("ارسال تلگرام برای بعد نگه داشته شد: " + post.imdb_code);
  } catch (const std::exception& error) {
    context_.log.error(std::string("خطا در ذخیره فهرست ارسالهای تلگرام: ") + error.what());
  }
}

void PostedRecord::drop_pending(std::string_view imdb_code, std::string_view chat_id) {
  try {
    context_.store->update(store::POSTED_RECORD, [&](store::Json& document) {
      const store::Json pending = list_in(document, PENDING);
      store::Json kept = without(pending, imdb_code, chat_id);
      // Equal sizes mean that nothing matched, and false reports an unchanged document. This also
      // covers a document that is not an object: its list is empty, so the assignment below is
      // reached only with an object.
      if (kept.size() == pending.size()) {
        return false;
      }
      document[PENDING] = std::move(kept);
      return true;
    });
  } catch (const std::exception& error) {
    context_.log.error(std::string("خطا در ذخیره فهرست ارسالهای تلگرام: ") + error.what());
  }
}

std::vector<PendingPost> PostedRecord::pending() const {
  std::vector<PendingPost> posts;
  // list_in hands back its own copy, so the loop does not depend on the temporary document that
  // read returned.
  for (const store::Json& entry : list_in(context_.store->read(store::POSTED_RECORD), PENDING)) {
    // An entry without a code could not be cleared by add, which returns early for an empty code,
    // and one without a channel has nowhere to go.
    if (!entry.is_object() || text_member(entry, "imdb_id").empty() ||
        text_member(entry, "chat_id").empty()) {
      continue;
    }
    PendingPost pending;
    pending.chat_id = text_member(entry, "chat_id");
    pending.post.imdb_code = text_member(entry, "imdb_id");
    pending.post.mode = text_member(entry, "mode");
    pending.post.text = text_member(entry, "text");
    pending.post.poster = path_member(entry, "poster");
    pending.post.info_poster = path_member(entry, "info_poster");
    pending.reason = text_member(entry, "reason");
    posts.push_back(std::move(pending));
  }
  return posts;
}

}  // namespace reelnest::telegram
