#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/context.h"
#include "core/store/json_text.h"
#include "core/telegram/bot_api_client.h"

// Posting one title to a channel: its branded poster and its info poster as one album with the
// post text as the first image's caption (one photo when the other is missing, the text alone
// when both are), and the part of the text past the caption limit as one reply to it (a longer
// text is shortened to fit, see fit_post_text).
namespace reelnest::telegram {

struct TitlePost {
  std::string imdb_code;  // empty when unknown: the post is then not recorded
  std::string mode;       // "dub" or "sub"
  std::string text;
  std::optional<std::filesystem::path> poster;
  std::optional<std::filesystem::path> info_poster;
};

// The post of the last title built: its poster and info poster when their files are there.
TitlePost title_post_of(const store::Json& last_movie_info, std::string imdb_code,
                        std::string text);

// Telegram asks for a pause of at most this long before a request is tried again; a longer one
// postpones the post.
inline constexpr std::chrono::seconds LONGEST_RETRY_WAIT{60};

struct PostHooks {
  // Waits before a retry; Telegram asked for `wait`. Returns false when the wait was cut short
  // (the program is closing): the post then fails. Empty: sleeps.
  std::function<bool(std::chrono::seconds wait)> wait;
  // Persian status lines while posting (flood_wait_line), for the status line or the log.
  std::function<void(const std::string& line)> status;
};

struct PostedMessages {
  std::vector<long long> message_ids;  // every message sent, in order
  std::string link;                    // of the first message; may be empty
  // How many messages were sent, for pacing (an album of two counts two).
  int message_count() const { return static_cast<int>(message_ids.size()); }
};

// Why a post did not go out whole.
enum class PostFailureCause {
  failed,     // refused or unreachable for this post; the next title may still go
  postponed,  // not sent, to be sent later as it is: a long flood wait, or a wait cut short
  // The answer to a send did not come: the message may be in the channel already.
  outcome_unknown,
  // The bot or the channel was refused for good (is_definite_refusal): no later post can go.
  channel_refused,
};

// A post that did not go out whole. `sent` holds what reached the channel before the failure.
class PostFailure : public std::runtime_error {
 public:
  PostFailure(const std::string& text, PostedMessages sent, PostFailureCause cause,
              std::optional<std::chrono::seconds> retry_after)
      : std::runtime_error(text),
        sent_(std::move(sent)),
        cause_(cause),
        retry_after_(retry_after) {}
  const PostedMessages& sent() const { return sent_; }
  PostFailureCause cause() const { return cause_; }
  bool postponed() const { return cause_ == PostFailureCause::postponed; }
  // Telegram's flood wait: no request of the bot may go before it has passed.
  const std::optional<std::chrono::seconds>& retry_after() const { return retry_after_; }

 private:
  PostedMessages sent_;
  PostFailureCause cause_;
  std::optional<std::chrono::seconds> retry_after_;
};

// A post whose wait was cut short (the program is closing, or Ctrl+C).
inline constexpr std::string_view POSTING_STOPPED_TEXT = "ارسال به کانال متوقف شد.";

// The line shown while the program waits out Telegram's flood wait of `wait`.
std::string flood_wait_line(std::chrono::seconds wait);

// Sends the post to `chat_id`, its bold spans as entities (formatted_text_of). A photo Telegram
// finds too large (413) is re-encoded smaller and sent once more; a 429 is waited out and
// retried when Telegram asks for at most LONGEST_RETRY_WAIT. A send whose answer does not come
// is not sent again (cause outcome_unknown). An answer that does not show the messages sent
// (see sent_messages) fails the post. Throws PostFailure with a Persian text, after its ERROR
// line.
PostedMessages post_title(const base::Context& context, BotApiClient& client,
                          const std::string& chat_id, const TitlePost& post,
                          const PostHooks& hooks = {});

}  // namespace reelnest::telegram
