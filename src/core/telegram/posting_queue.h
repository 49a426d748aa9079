#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "core/base/context.h"
#include "core/telegram/posted_record.h"
#include "core/telegram/telegram_settings.h"
#include "core/telegram/title_post.h"

// Posts titles to the channel one after the other on a thread of its own, in the order they
// were queued, paced so that a channel gets at most about 20 messages a minute (Telegram's limit
// for a bot in one channel). Telegram's flood wait covers the whole bot: a 429's retry_after
// holds every later post until it has passed (with a flood_wait_line). A bot or channel refused
// for good (is_definite_refusal) fails every later post to that bot and channel without a
// request. Whoever queues never waits for a post. A post that did not go and of which nothing
// reached the channel (postponed, cut short, or dropped when the queue closes) is kept pending
// in the record; one whose outcome is unknown is not.
namespace reelnest::telegram {

enum class PostResult { posted, skipped, failed };

struct PostReport {
  std::string imdb_code;
  PostResult result = PostResult::failed;
  std::string detail;  // a failure's Persian text
  std::string line;    // Persian, for the operation log or the status line
  PostedMessages sent;
  // Not sent, to be sent later as it is: a flood wait longer than LONGEST_RETRY_WAIT, a wait
  // cut short, or Telegram unreachable when the run began.
  bool postponed = false;
  // The answer to a send did not come: the post may be in the channel; it is not sent again
  // by itself.
  bool outcome_unknown = false;
};

struct PostJob {
  TelegramTarget target;
  TitlePost post;
  // Post even when the record lists the title as posted to the channel.
  bool repost = false;
  // Both run on the queue's thread.
  std::function<void(const PostReport&)> done;
  std::function<void(const std::string& line)> status;
};

class PostingQueue {
 public:
  // 60 seconds / 20 messages.
  static constexpr std::chrono::milliseconds MESSAGE_INTERVAL{3000};

  PostingQueue(const base::Context& context, PostedRecord& record,
               std::chrono::milliseconds message_interval = MESSAGE_INTERVAL);
  // Cuts waits short and drops the posts still queued (a log line each); a request under way
  // ends within its time-outs.
  ~PostingQueue();
  PostingQueue(const PostingQueue&) = delete;
  PostingQueue& operator=(const PostingQueue&) = delete;

  void enqueue(PostJob job);
  // Ends the wait under way at once and fails, without a request, every post still to come,
  // as not sent (postponed); a request under way ends within its time-outs. For Ctrl+C.
  void interrupt();
  // Blocks until every queued post has been handled.
  void wait_until_idle();

 private:
  void run();
  void handle(PostJob& job);
  PostReport post(PostJob& job);
  // Sleeps until `until` unless the queue is stopping or interrupted; false when it is.
  bool pause_until(std::chrono::steady_clock::time_point until);
  // Waits for the pacing and for Telegram's flood wait; false when the wait was cut short.
  bool wait_for_turn(const PostJob& job);
  void note_failure(const PostJob& job, const PostFailure& failure);

  const base::Context& context_;
  PostedRecord& record_;
  const std::chrono::milliseconds interval_;
  // Only the queue's thread reads and writes these three.
  std::chrono::steady_clock::time_point next_allowed_{};
  std::chrono::steady_clock::time_point flood_until_{};
  // Each bot and channel refused for good (refusal_key) and why.
  std::map<std::string, std::string> refusals_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<PostJob> jobs_;
  bool working_ = false;
  bool stopping_ = false;
  bool interrupted_ = false;
  std::thread thread_;
};

// The report of a post kept unsent because Telegram was unreachable (`reason`) when the batch
// began: failed and postponed, with its line.
PostReport unsent_report(const std::string& imdb_code, const std::string& reason);

// unsent_report for `post`, which is kept pending for `chat_id` (after a WARNING line).
PostReport keep_unsent(const base::Context& context, PostedRecord& record,
                       const std::string& chat_id, const TitlePost& post,
                       const std::string& reason);

// The operation-log line of a report's title and result.
std::string report_line(const PostReport& report);

}  // namespace reelnest::telegram
