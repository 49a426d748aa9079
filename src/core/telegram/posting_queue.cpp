/*
 * Runs queued posts one at a time on a worker thread and turns each outcome into a report and,
 * where it applies, a change in the posted record. A job goes from enqueue to run, then to handle
 * and post; post checks the record, the known refusals and the pacing before it makes a request.
 * One mutex guards the job list and the flags, while pacing and refusals belong to the worker
 * alone. The free functions at the end build reports and their lines without a queue.
 */
#include "core/telegram/posting_queue.h"

#include <algorithm>

#include "core/store/plain_text.h"

namespace reelnest::telegram {
namespace {

// The bot, its API and the channel, as one key.
std::string refusal_key(const TelegramTarget& target) {
  // The line breaks keep the three parts apart, so different targets do not run together into one
  // key. The token is trimmed so that stray white space around it does not hide a known refusal.
  return target.connection.api_base + "\n" +
         std::string(store::strip_white_space(target.connection.token)) + "\n" + target.chat_id;
}

void tell_status(const PostJob& job, const std::string& line) {
  if (job.status) {
    job.status(line);
  }
}

}  // namespace

PostingQueue::PostingQueue(const base::Context& context, PostedRecord& record,
                           std::chrono::milliseconds message_interval)
    : context_(context), record_(record), interval_(message_interval) {
  thread_ = std::thread([this] { run(); });
}

PostingQueue::~PostingQueue() {
  std::deque<PostJob> dropped;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    // Taken under the same lock that sets stopping_, so the worker cannot start one of these
    // posts. Their done callbacks are not called.
    dropped.swap(jobs_);
  }
  changed_.notify_all();
  // Joined before the loop below, so the worker is no longer using record_ when the dropped posts
  // are kept.
  thread_.join();
  for (const PostJob& job : dropped) {
    context_.log.warning("ارسال به کانال تلگرام انجام نشد (برنامه بسته شد): " + job.post.imdb_code);
    record_.keep_pending(job.post, job.target.chat_id, POSTING_STOPPED_TEXT);
  }
}

void PostingQueue::enqueue(PostJob job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  // Idle waiters, pauses and the worker share changed_, so a single wake-up could go to a thread
  // whose condition is still false and leave the worker asleep.
  changed_.notify_all();
}

void PostingQueue::interrupt() {
  {
    const std::lock_guard lock(mutex_);
    // Nothing sets this back to false, so later posts that reach pause_until fail too.
    interrupted_ = true;
  }
  changed_.notify_all();
}

void PostingQueue::wait_until_idle() {
  std::unique_lock lock(mutex_);
  // working_ is needed as well: the list is already empty while the last post is being sent.
  // Stopping also ends the wait, even with a post still under way.
  changed_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !working_); });
}

bool PostingQueue::pause_until(std::chrono::steady_clock::time_point until) {
  std::unique_lock lock(mutex_);
  // wait_until gives the condition's value and checks it before any sleep: a time already past
  // returns true at once, but false if the queue was stopped or interrupted earlier.
  return !changed_.wait_until(lock, until, [this] { return stopping_ || interrupted_; });
}

bool PostingQueue::wait_for_turn(const PostJob& job) {
  const auto now = std::chrono::steady_clock::now();
  if (flood_until_ > now) {
    const std::string line =
        flood_wait_line(std::chrono::ceil<std::chrono::seconds>(flood_until_ - now));
    context_.log.warning(line + " " + job.post.imdb_code);
    tell_status(job, line);
  }
  return pause_until(std::max(next_allowed_, flood_until_));
}

void PostingQueue::note_failure(const PostJob& job, const PostFailure& failure) {
  if (failure.retry_after()) {
    // The later end wins: with 40 seconds left, a new wait of 5 seconds does not shorten the hold.
    flood_until_ =
        std::max(flood_until_, std::chrono::steady_clock::now() + *failure.retry_after());
  }
  if (failure.cause() == PostFailureCause::channel_refused) {
    refusals_[refusal_key(job.target)] = failure.what();
  }
}

void PostingQueue::run() {
  while (true) {
    PostJob job;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) {
        return;
      }
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Set under the lock that takes the job, so wait_until_idle cannot find the list empty and
      // the worker idle in between.
      working_ = true;
    }
    handle(job);
    {
      const std::lock_guard lock(mutex_);
      working_ = false;
    }
    changed_.notify_all();
  }
}

void PostingQueue::handle(PostJob& job) {
  PostReport report = post(job);
  report.line = report_line(report);
  if (job.done) {
    // An exception leaving the thread's function would end the program, so one from the callback
    // is only logged.
    try {
      job.done(report);
    } catch (const std::exception& error) {
      context_.log.error(std::string("خطا در گزارش ارسال تلگرام: ") + error.what());
    }
  }
}

PostReport PostingQueue::post(PostJob& job) {
  PostReport report;
  report.imdb_code = job.post.imdb_code;
  if (!job.repost && record_.find(job.post.imdb_code, job.target.chat_id)) {
    context_.log.info("این عنوان قبلاً در کانال تلگرام ارسال شده است؛ دوباره ارسال نشد: " +
                      job.post.imdb_code);
    report.result = PostResult::skipped;
    record_.drop_pending(job.post.imdb_code, job.target.chat_id);
    return report;
  }
  if (const auto refusal = refusals_.find(refusal_key(job.target)); refusal != refusals_.end()) {
    report.result = PostResult::failed;
    report.detail = "ارسال نشد؛ تلگرام ربات یا کانال را نپذیرفته است: " + refusal->second;
    context_.log.error("ارسال به کانال تلگرام انجام نشد: " + job.post.imdb_code + ": " +
                       report.detail);
    return report;
  }
  if (!wait_for_turn(job)) {
    report.result = PostResult::failed;
    report.postponed = true;
    report.detail = std::string(POSTING_STOPPED_TEXT);
    context_.log.warning("ارسال به کانال تلگرام انجام نشد (متوقف شد): " + job.post.imdb_code);
    record_.keep_pending(job.post, job.target.chat_id, report.detail);
    return report;
  }
  PostHooks hooks;
  hooks.status = job.status;
  // Retry waits inside post_title go through pause_until too, so closing or interrupting the queue
  // ends them early.
  hooks.wait = [this](std::chrono::seconds wait) {
    return pause_until(std::chrono::steady_clock::now() + wait);
  };
  try {
    BotApiClient client(job.target.connection);
    report.sent = post_title(context_, client, job.target.chat_id, job.post, hooks);
    report.result = PostResult::posted;
  } catch (const PostFailure& failure) {
    note_failure(job, failure);
    report.sent = failure.sent();
    report.postponed = failure.postponed();
    report.outcome_unknown = failure.cause() == PostFailureCause::outcome_unknown;
    report.result = PostResult::failed;
    report.detail = failure.what();
  } catch (const BotApiError& error) {
    // PostSender turns the errors of its requests into PostFailure; this handles one raised
    // outside it, which post_title has not logged.
    context_.log.error("ارسال به کانال تلگرام ناموفق: " + job.post.imdb_code + ": " + error.what());
    note_failure(job, PostFailure(error.what(), {},
                                  is_definite_refusal(error) ? PostFailureCause::channel_refused
                                                             : PostFailureCause::failed,
                                  error.retry_after()));
    report.result = PostResult::failed;
    report.detail = error.what();
  }
  // Sent messages are tested first: when the album went out and only the reply was postponed, the
  // post is recorded as posted and no pending copy is kept.
  if (!report.sent.message_ids.empty()) {
    record_.add(job.post, job.target.chat_id, report.sent);
  } else if (report.outcome_unknown) {
    // It may be in the channel: a pending copy would post it twice.
    record_.drop_pending(job.post.imdb_code, job.target.chat_id);
  } else if (report.postponed) {
    // Nothing reached the channel: the post is kept as it is, for `post --pending` or the
    // window's next start.
    record_.keep_pending(job.post, job.target.chat_id, report.detail);
  }
  // Counted from the end of the post. An album of two with a reply is 3 messages, so at 3000 ms
  // each the next post is held for 9 seconds; a failure without messages still costs one interval.
  next_allowed_ =
      std::chrono::steady_clock::now() + interval_ * std::max(1, report.sent.message_count());
  return report;
}

PostReport keep_unsent(const base::Context& context, PostedRecord& record,
                       const std::string& chat_id, const TitlePost& post,
                       const std::string& reason) {
  PostReport report = unsent_report(post.imdb_code, reason);
  context.log.warning("ارسال به کانال تلگرام انجام نشد: " + post.imdb_code + ": " + report.detail);
  record.keep_pending(post, chat_id, report.detail);
  return report;
}

PostReport unsent_report(const std::string& imdb_code, const std::string& reason) {
  PostReport report;
  report.imdb_code = imdb_code;
  // result stays at its default, failed, so report_line gives the failure text.
  report.postponed = true;
  report.detail = "تلگرام در دسترس نبود؛ ارسال نشد: " + reason;
  report.line = report_line(report);
  return report;
}

std::string report_line(const PostReport& report) {
  switch (report.result) {
    case PostResult::posted:
      return "📤 در کانال تلگرام ارسال شد: " + report.imdb_code +
             (report.sent.link.empty() ? "" : " " + report.sent.link);
    case PostResult::skipped:
      return "⏭ قبلاً در کانال تلگرام ارسال شده بود؛ دوباره ارسال نشد: " + report.imdb_code;
    case PostResult::failed:
      break;
  }
  if (report.outcome_unknown) {
    return "❓ ارسال به کانال تلگرام نامعلوم (" + report.imdb_code + "): " + report.detail;
  }
  return "❌ ارسال به کانال تلگرام ناموفق (" + report.imdb_code + "): " + report.detail;
}

}  // namespace reelnest::telegram
