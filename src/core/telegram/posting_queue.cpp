/*
 * Posts titles to Telegram one at a time on a worker thread, in the order they were queued. run
 * takes a job, post checks the record, waits for its turn and sends, and handle passes the report
 * to the job's callback. The mutex guards the job list and the working and stopping flags, and one
 * condition variable announces their changes. The destructor drops waiting jobs but joins the
 * worker, so a job in progress ends first.
 */
#include "core/telegram/posting_queue.h"

namespace reelnest::telegram {

// The record is held by reference and must outlive the queue. The thread starts in the body, when
// all members it uses are initialized.
PostingQueue::PostingQueue(const base::Context& context, PostedRecord& record,
                           std::chrono::milliseconds message_interval)
    : context_(context), record_(record), interval_(message_interval) {
  thread_ = std::thread([this] { run(); });
}

PostingQueue::~PostingQueue() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    // Only waiting jobs are listed here; the one being sent has already left the list and reports
    // through its own callback.
    for (const PostJob& job : jobs_) {
      context_.log.warning("ارسال به کانال تلگرام انجام نشد (برنامه بسته شد): " +
                           job.post.imdb_code);
    }
    jobs_.clear();
  }
  changed_.notify_all();
  thread_.join();
}

void PostingQueue::enqueue(PostJob job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  // Wakes all, since the worker, idle waiters and pauses share this condition variable and a
  // single wake-up could reach the wrong one.
  changed_.notify_all();
}

void PostingQueue::wait_until_idle() {
  std::unique_lock lock(mutex_);
  // An empty list is not enough, as run removes a job before sending it. Must not be called from a
  // job's done callback: that runs on the worker while working_ is still true.
  changed_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !working_); });
}

// True when the time has come, false when the queue is stopping. A newly queued job wakes the wait
// but does not end it.
bool PostingQueue::pause_until(std::chrono::steady_clock::time_point until) {
  std::unique_lock lock(mutex_);
  return !changed_.wait_until(lock, until, [this] { return stopping_; });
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
      // Set under the same lock as the removal, so wait_until_idle cannot see an empty list and an
      // idle worker in between.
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
    // An exception from the callback must not leave the thread function, which would terminate the
    // program.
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
  // Checked before the pause, so a skipped title neither waits nor delays the next one.
  if (!job.repost && record_.find(job.post.imdb_code, job.target.chat_id)) {
    context_.log.info("این عنوان قبلاً در کانال تلگرام ارسال شده است؛ دوباره ارسال نشد: " +
                      job.post.imdb_code);
    report.result = PostResult::skipped;
    return report;
  }
  if (!pause_until(next_allowed_)) {
    report.result = PostResult::failed;
    report.detail = "ارسال به کانال متوقف شد.";
    return report;
  }
  PostHooks hooks;
  hooks.status = job.status;
  hooks.wait = [this](std::chrono::seconds wait) {
    return pause_until(std::chrono::steady_clock::now() + wait);
  };
  try {
    BotApiClient client(job.target.connection);
    report.sent = post_title(context_, client, job.target.chat_id, job.post, hooks);
    report.result = PostResult::posted;
  } catch (const PostFailure& failure) {
    report.sent = failure.sent();
    report.postponed = failure.postponed();
    report.result = PostResult::failed;
    report.detail = failure.what();
  } catch (const BotApiError& error) {
    context_.log.error("ارسال به کانال تلگرام ناموفق: " + job.post.imdb_code + ": " + error.what());
    report.result = PostResult::failed;
    report.detail = error.what();
  }
  // Also reached after a failure: a title that went out in part is recorded and later skipped,
  // unless the job asks for a repost.
  if (!report.sent.message_ids.empty()) {
    record_.add(job.post, job.target.chat_id, report.sent);
  }
  // The pause grows with the messages sent: at an interval of 3 s, four messages give 12 s, and a
  // failure with none still gives 3 s.
  next_allowed_ =
      std::chrono::steady_clock::now() + interval_ * std::max(1, report.sent.message_count());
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
  return "❌ ارسال به کانال تلگرام ناموفق (" + report.imdb_code + "): " + report.detail;
}

}  // namespace reelnest::telegram
