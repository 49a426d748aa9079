/*
 * Checks the Telegram connection, hands posts to a queue and gathers a report for each until the
 * end of the run. ready_to_post() has to run first: it fills unreachable_, and from then on a post
 * is either queued or recorded as unsent, depending on that text. The queue's callbacks and the
 * other methods add to reports_ under mutex_, which write_line() also takes. finish() waits for
 * the queue, then prints what was gathered and says whether a post failed.
 */
#include "channel_posting.h"

#include <ostream>

#include "core/sharing/social_post.h"
#include "core/telegram/connection_check.h"
#include "core/telegram/pending_posts.h"

namespace reelnest::cli {

ChannelPosting::ChannelPosting(app::StartupServices& services, bool repost, std::ostream& err)
    : services_(services),
      repost_(repost),
      err_(err),
      target_(telegram::telegram_target(services.context(), services.settings())),
      record_(services.context()),
      queue_(services.context(), record_) {}

bool ChannelPosting::ready_to_post() {
  const telegram::ConnectionVerdict verdict =
      telegram::check_connection(target_.connection, target_.chat_id);
  const base::Context& context = services_.context();
  if (verdict.ok) {
    context.log.info("تلگرام پیش از ساخت بررسی شد: " + verdict.text);
    return true;
  }
  if (verdict.state == telegram::ConnectionState::refused) {
    const std::string line = telegram::stopped_before_build_line(verdict);
    context.log.error(line);
    err_ << "reelnest-cli: " << line << '\n';
    return false;
  }
  // A non-empty reason is the sign that Telegram is out of reach; enqueue() and enqueue_pending()
  // test it and leave the queue alone.
  unreachable_ = verdict.text;
  const std::string line = telegram::kept_unsent_line(verdict);
  context.log.warning(line);
  write_line(line);
  return true;
}

void ChannelPosting::enqueue_built(const std::string& imdb_code,
                                   const store::Json& last_movie_info) {
  enqueue(telegram::title_post_of(
      last_movie_info, imdb_code,
      sharing::format_last_movie_for_social(last_movie_info, services_.state().links)));
}

void ChannelPosting::enqueue(telegram::TitlePost post) {
  if (!unreachable_.empty()) {
    keep_unsent(post);
    return;
  }
  queue_.enqueue(job_for(std::move(post)));
}

std::size_t ChannelPosting::enqueue_pending() {
  if (!unreachable_.empty()) {
    return 0;
  }
  return telegram::enqueue_pending_posts(
      queue_, record_, target_.connection, repost_,
      [this](const telegram::PostReport& report) {
        const std::lock_guard lock(mutex_);
        reports_.push_back(report);
      },
      [this](const std::string& line) { write_line(line); });
}

void ChannelPosting::note_failure(const std::string& imdb_code, const std::string& detail) {
  telegram::PostReport report;
  report.imdb_code = imdb_code;
  report.detail = detail;
  // The line is made from the report itself, so the code and the detail must be set before it.
  report.line = telegram::report_line(report);
  const std::lock_guard lock(mutex_);
  reports_.push_back(std::move(report));
}

void ChannelPosting::interrupt() {
  // The flag is set first, so whoever the queue's interrupt releases already finds interrupted()
  // true.
  interrupted_ = true;
  queue_.interrupt();
}

bool ChannelPosting::finish(ConsoleUserInterface& ui) {
  // The wait comes before the lock: the done callbacks take mutex_ to add their reports, and
  // waiting with it held would deadlock.
  queue_.wait_until_idle();
  const std::lock_guard lock(mutex_);
  bool all_went = true;
  for (const telegram::PostReport& report : reports_) {
    ui.log_message(report.line);
    all_went = all_went && report.result != telegram::PostResult::failed;
  }
  return all_went;
}

telegram::PostJob ChannelPosting::job_for(telegram::TitlePost post) {
  telegram::PostJob job;
  job.target = target_;
  job.post = std::move(post);
  job.repost = repost_;
  // The callbacks hold `this`, so this object must outlive every job it has queued.
  job.done = [this](const telegram::PostReport& report) {
    const std::lock_guard lock(mutex_);
    reports_.push_back(report);
  };
  job.status = [this](const std::string& line) { write_line(line); };
  return job;
}

void ChannelPosting::keep_unsent(const telegram::TitlePost& post) {
  telegram::PostReport report =
      telegram::keep_unsent(services_.context(), record_, target_.chat_id, post, unreachable_);
  const std::lock_guard lock(mutex_);
  reports_.push_back(std::move(report));
}

void ChannelPosting::write_line(const std::string& line) {
  // The mutex is not recursive: a caller that already holds it would block here. std::endl
  // flushes, so a wait line shows at once.
  const std::lock_guard lock(mutex_);
  err_ << line << std::endl;
}

std::function<void()> stop_run_and_posting(ConsoleUserInterface& ui,
                                           const std::atomic<ChannelPosting*>& posting) {
  // Both references are captured, so `ui` and `posting` must outlive the returned function. The
  // pointer is loaded once, so the null check and the call see the same value.
  return [&ui, &posting] {
    ui.request_stop();
    if (ChannelPosting* channel = posting.load()) {
      channel->interrupt();
    }
  };
}

}  // namespace reelnest::cli
