#include "core/telegram/posted_record.h"

#include "core/base/local_time.h"
#include "core/store/data_store.h"

namespace reelnest::telegram {
namespace {

store::Json posts_in(const store::Json& document) {
  const auto posts = document.find("posts");
  return posts != document.end() && posts->is_array() ? *posts : store::Json::array();
}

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
  const store::Json posts = posts_in(context_.store->read(store::POSTED_RECORD));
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
      store::Json posts = posts_in(document);
      posts.push_back(std::move(entry));
      document["posts"] = std::move(posts);
      return true;
    });
  } catch (const std::exception& error) {
    context_.log.error(std::string("خطا در ذخیره فهرست ارسالهای تلگرام: ") + error.what());
  }
}

}  // namespace reelnest::telegram
