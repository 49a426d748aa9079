/*
 * Builds a post from the stored data of the last title and sends it, giving back the ids of its
 * messages or throwing PostFailure. title_post_of finds the image files; post_title checks the
 * chat id and lets a PostSender do the sending. PostSender reads the images, splits the text to
 * fit, sends the first part and then any reply, with every request going through retrying. Ids
 * gather in sent_ once an answer has been checked, so a later failure carries what was already
 * sent.
 */
#include "core/telegram/title_post.h"

#include <thread>

#include "core/artwork/poster_download.h"
#include "core/base/utf8_path.h"
#include "core/imaging/image_codec.h"
#include "core/store/atomic_file.h"
#include "core/telegram/bold_markup.h"
#include "core/telegram/message_link.h"
#include "core/telegram/post_fitting.h"
#include "core/telegram/sent_messages.h"
#include "core/telegram/smaller_photo.h"
#include "core/telegram/utf16_text.h"

namespace reelnest::telegram {
namespace {

// A 429 is waited out at most this many times for one request.
constexpr int MOST_RETRIES = 3;

struct Photo {
  std::string name;  // the form part, named in the album's "attach://" reference
  std::string filename;
  std::string bytes;
};

std::optional<std::filesystem::path> existing_file(const store::Json& record, const char* key) {
  const auto member = record.find(key);
  if (member == record.end() || !member->is_string() || member->get<std::string>().empty()) {
    return std::nullopt;
  }
  std::filesystem::path path = base::path_from_utf8(member->get<std::string>());
  std::error_code error;
  // The error_code form does not throw: a path that cannot be examined counts as no file.
  return std::filesystem::is_regular_file(path, error) ? std::optional(path) : std::nullopt;
}

std::string content_type_of(const std::string& filename) {
  return filename.ends_with(".png") || filename.ends_with(".PNG") ? "image/png" : "image/jpeg";
}

std::vector<Photo> read_photos(const base::Context& context, const TitlePost& post) {
  std::vector<Photo> photos;
  const std::pair<const char*, const std::optional<std::filesystem::path>*> files[] = {
      {"poster", &post.poster}, {"info_poster", &post.info_poster}};
  for (const auto& [name, path] : files) {
    if (!*path) {
      continue;
    }
    // An image that cannot be read is left out with a warning; the post goes on with the other one
    // or with the text alone.
    try {
      // Telegram shows the file name nowhere; an ASCII one keeps the part's header simple.
      const std::string extension = base::utf8_of((*path)->extension());
      // A file ending in .PNG becomes "poster.PNG" whatever its own name, one without an extension
      // "poster.jpg"; content_type_of later goes by that ending.
      photos.push_back({name, std::string(name) + (extension.empty() ? ".jpg" : extension),
                        store::read_whole_file(**path)});
    } catch (const std::exception& error) {
      context.log.warning("خواندن تصویر برای تلگرام ممکن نشد: " + base::utf8_of(**path) + ": " +
                          error.what());
    }
  }
  return photos;
}

std::string json_text(const store::Json& value) {
  // Text that is not valid UTF-8 gets replacement characters here; the default handler would
  // throw.
  return value.dump(-1, ' ', false, store::Json::error_handler_t::replace);
}

store::Json send_photos(BotApiClient& client, const std::string& chat_id,
                        const std::vector<Photo>& photos, const FormattedText& caption) {
  MultipartForm form;
  form.add_field("chat_id", chat_id);
  if (photos.size() == 1) {
    if (!caption.text.empty()) {
      form.add_field("caption", caption.text);
      form.add_field("caption_entities", json_text(caption.entities));
    }
    form.add_file("photo", photos[0].filename, content_type_of(photos[0].filename),
                  photos[0].bytes);
    return client.call("sendPhoto", form);
  }
  store::Json media = store::Json::array();
  for (const Photo& photo : photos) {
    store::Json item = {{"type", "photo"}, {"media", "attach://" + photo.name}};
    // Only the first image carries the caption: clients show it under the album.
    if (media.empty() && !caption.text.empty()) {
      item["caption"] = caption.text;
      // Left as JSON here, since the whole media array is written out as text once; the single
      // photo's form field needs the text itself.
      item["caption_entities"] = caption.entities;
    }
    media.push_back(std::move(item));
  }
  form.add_field("media", json_text(media));
  for (const Photo& photo : photos) {
    form.add_file(photo.name, photo.filename, content_type_of(photo.filename), photo.bytes);
  }
  return client.call("sendMediaGroup", form);
}

store::Json send_text(BotApiClient& client, const std::string& chat_id, const FormattedText& text,
                      long long reply_to) {
  store::Json parameters = {{"chat_id", chat_id}, {"text", text.text}, {"entities", text.entities}};
  if (reply_to != 0) {
    parameters["reply_parameters"] = {{"message_id", reply_to}};
  }
  return client.call("sendMessage", parameters);
}

// Sends one post and is then done with: sent_ is not cleared between calls. The chat id and hooks
// are held by reference and must outlive it.
class PostSender {
 public:
  PostSender(const base::Context& context, BotApiClient& client, const std::string& chat_id,
             const PostHooks& hooks)
      : context_(context), client_(client), chat_id_(chat_id), hooks_(hooks) {}

  PostedMessages post(const TitlePost& post) {
    try {
      send(post);
    } catch (const PostFailure&) {
      throw;
    } catch (const BotApiError& error) {
      fail(error.what(), cause_of(error), error.retry_after());
    }
    return sent_;
  }

 private:
  void send(const TitlePost& post) {
    std::vector<Photo> photos = read_photos(context_, post);
    // The limit depends on the images actually read, so when none could be loaded the text is
    // fitted to a message instead of a caption.
    const SplitPost parts =
        fit_post_text(post.text, photos.empty() ? MESSAGE_LIMIT : CAPTION_LIMIT);
    if (photos.empty() && parts.first.empty()) {
      fail("متنی برای ارسال به کانال نیست.", PostFailureCause::failed, std::nullopt);
    }
    const FormattedText first_text = formatted_text_of(parts.first);
    const std::vector<store::Json> first =
        photos.empty()
            ? sent_messages(retrying([&] { return send_text(client_, chat_id_, first_text, 0); }),
                            1)
            : sent_messages(send_with_smaller_photos_if_needed(photos, first_text), photos.size());
    // Stored before the reply is tried, so a failing reply still reports the first part as sent.
    for (const store::Json& message : first) {
      sent_.message_ids.push_back(*message_id_of(message));
    }
    sent_.link = message_link(first.front());
    if (parts.reply.empty()) {
      return;
    }
    // The reply answers the first message, which in an album is the one with the caption.
    const long long reply_to = sent_.message_ids.front();
    const FormattedText reply_text = formatted_text_of(parts.reply);
    // A PostFailure from retrying is no BotApiError, so a postponed reply passes the catch below
    // unchanged, while an unknown outcome becomes failed there.
    try {
      const store::Json reply = sent_messages(
          retrying([&] { return send_text(client_, chat_id_, reply_text, reply_to); }), 1)[0];
      sent_.message_ids.push_back(*message_id_of(reply));
    } catch (const BotApiError& error) {
      // The first part is in the channel: the post is not sent again as a whole later.
      fail("ادامه متن (بخش " + persian_number(2) + ") ارسال نشد: " + error.what(),
           cause_of(error) == PostFailureCause::channel_refused ? PostFailureCause::channel_refused
                                                                : PostFailureCause::failed,
           error.retry_after());
    }
  }

  store::Json send_with_smaller_photos_if_needed(std::vector<Photo>& photos,
                                                 const FormattedText& caption) {
    try {
      return retrying([&] { return send_photos(client_, chat_id_, photos, caption); });
    } catch (const BotApiError& error) {
      if (!error.is_too_large()) {
        throw;
      }
    }
    status("تصویر برای تلگرام بزرگ بود؛ نسخه کوچکتر ارسال میشود...");
    context_.log.info("تصویر برای تلگرام بزرگ بود؛ نسخه کوچکتر ارسال میشود");
    for (Photo& photo : photos) {
      try {
        photo.bytes = smaller_photo(context_, photo.bytes);
        // The new bytes are a JPEG, so the name must end in .jpg for content_type_of to give the
        // matching type, even if the image was a PNG.
        photo.filename = photo.name + ".jpg";
      } catch (const std::exception& error) {
        fail(std::string("تصویر بزرگ را نمیتوان کوچک کرد: ") + error.what(),
             PostFailureCause::failed, std::nullopt);
      }
    }
    // Outside the try block, so a second too-large answer goes to the caller: the images are
    // shrunk once. The retries are counted anew.
    return retrying([&] { return send_photos(client_, chat_id_, photos, caption); });
  }

  template <class Request>
  store::Json retrying(const Request& request) {
    for (int attempt = 0;; ++attempt) {
      try {
        return request();
      } catch (const BotApiError& error) {
        // attempt counts from 0, so with MOST_RETRIES at 3 the request goes out at most 4 times; a
        // fourth 429 is thrown to the caller.
        if (!error.is_too_many_requests() || attempt >= MOST_RETRIES) {
          throw;
        }
        const std::chrono::seconds wait = error.retry_after().value_or(std::chrono::seconds(1));
        // Exactly 60 seconds is still waited out; 61 postpones the post and passes the wait on, so
        // the queue holds its later posts too.
        if (wait > LONGEST_RETRY_WAIT) {
          fail("ارسال به تعویق افتاد: تلگرام خواست " + persian_number(wait.count()) +
                   " ثانیه صبر شود (بیش از " + persian_number(LONGEST_RETRY_WAIT.count()) +
                   " ثانیه)؛ این عنوان بعداً دوباره ارسال شود. (پاسخ تلگرام: " +
                   error.description() + ")",
               PostFailureCause::postponed, wait);
        }
        status(flood_wait_line(wait));
        context_.log.warning(flood_wait_line(wait));
        if (!pause(wait)) {
          fail(std::string(POSTING_STOPPED_TEXT), PostFailureCause::postponed, wait);
        }
      }
    }
  }

  bool pause(std::chrono::seconds wait) {
    if (hooks_.wait) {
      return hooks_.wait(wait);
    }
    std::this_thread::sleep_for(wait);
    return true;
  }

  void status(const std::string& line) {
    if (hooks_.status) {
      hooks_.status(line);
    }
  }

  static PostFailureCause cause_of(const BotApiError& error) {
    // Tested first, so a send without an answer is not taken for a plain failure or a refusal.
    if (error.kind() == BotApiErrorKind::outcome_unknown) {
      return PostFailureCause::outcome_unknown;
    }
    return is_definite_refusal(error) ? PostFailureCause::channel_refused
                                      : PostFailureCause::failed;
  }

  [[noreturn]] void fail(const std::string& text, PostFailureCause cause,
                         std::optional<std::chrono::seconds> retry_after) {
    // Each failure that PostSender itself raises passes here, so its text goes through redacted
    // and it carries sent_ as it stands.
    throw PostFailure(client_.redacted(text), sent_, cause, retry_after);
  }

  const base::Context& context_;
  BotApiClient& client_;
  const std::string& chat_id_;
  const PostHooks& hooks_;
  PostedMessages sent_;
};

}  // namespace

std::string flood_wait_line(std::chrono::seconds wait) {
  return "⏳ تلگرام " + persian_number(wait.count()) + " ثانیه صبر خواست…";
}

TitlePost title_post_of(const store::Json& last_movie_info, std::string imdb_code,
                        std::string text) {
  TitlePost post;
  post.imdb_code = std::move(imdb_code);
  post.text = std::move(text);
  if (!last_movie_info.is_object()) {
    return post;
  }
  const auto mode = last_movie_info.find("mode");
  if (mode != last_movie_info.end() && mode->is_string()) {
    post.mode = mode->get<std::string>();
  }
  post.poster = existing_file(last_movie_info, "poster_path");
  // Looked up again rather than taken from post.poster: the info poster can exist when the
  // poster's own file is gone.
  const auto poster_path = last_movie_info.find("poster_path");
  if (poster_path != last_movie_info.end() && poster_path->is_string()) {
    // The info poster is written beside the poster, named after it.
    const std::filesystem::path poster = base::path_from_utf8(poster_path->get<std::string>());
    const std::filesystem::path info_poster =
        poster.parent_path() /
        base::path_from_utf8(artwork::composite_file_name(base::utf8_of(poster.filename())));
    std::error_code error;
    // An empty path or one ending in a slash has no file name to build the info poster's name
    // from.
    if (poster.has_filename() && std::filesystem::is_regular_file(info_poster, error)) {
      post.info_poster = info_poster;
    }
  }
  return post;
}

PostedMessages post_title(const base::Context& context, BotApiClient& client,
                          const std::string& chat_id, const TitlePost& post,
                          const PostHooks& hooks) {
  try {
    // Thrown inside the try so that it is logged like the other failures. As channel_refused, it
    // makes the queue fail later posts to the same target without a request.
    if (chat_id.empty()) {
      throw PostFailure("کانال تلگرام تنظیم نشده است؛ آن را در «تنظیمات کانال تلگرام» وارد کنید.",
                        {}, PostFailureCause::channel_refused, std::nullopt);
    }
    PostedMessages sent = PostSender(context, client, chat_id, hooks).post(post);
    context.log.info("عنوان در کانال تلگرام ارسال شد: " + post.imdb_code + " " + sent.link);
    return sent;
  } catch (const PostFailure& failure) {
    context.log.error("ارسال به کانال تلگرام ناموفق: " + post.imdb_code + ": " + failure.what());
    throw;
  }
}

}  // namespace reelnest::telegram
