#pragma once

#include <atomic>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

#include "console_user_interface.h"
#include "core/app/startup_services.h"
#include "core/store/json_text.h"
#include "core/telegram/posted_record.h"
#include "core/telegram/posting_queue.h"
#include "core/telegram/telegram_settings.h"
#include "core/telegram/title_post.h"

namespace reelnest::cli {

// Posts titles to the channel through the pacing queue, and keeps the reports for the end of
// the run: the terminal is the main thread's while the work runs. Only the queue's wait lines
// are written while it runs, to `err`, one whole line at a time.
class ChannelPosting {
 public:
  ChannelPosting(app::StartupServices& services, bool repost, std::ostream& err);

  // Asks Telegram about the bot and the channel before anything is posted or built. Refused for
  // good: false, after the reason. Merely unreachable: true, and the posts are kept unsent
  // (pending in the posted record).
  bool ready_to_post();

  // The post of a title the build has just made (`last_movie_info`).
  void enqueue_built(const std::string& imdb_code, const store::Json& last_movie_info);
  void enqueue(telegram::TitlePost post);
  // Every post the record keeps pending, each to its own channel; how many. Out of reach: none
  // is queued and they stay pending.
  std::size_t enqueue_pending();
  // A title that could not be posted before it reached the queue; reported with the others.
  void note_failure(const std::string& imdb_code, const std::string& detail);

  // Ctrl+C: a wait ends at once, and the posts not yet sent stay unsent.
  void interrupt();
  bool interrupted() const { return interrupted_; }
  bool unreachable() const { return !unreachable_.empty(); }

  // Waits for the queue; reports every post in the order queued. Whether none failed.
  bool finish(ConsoleUserInterface& ui);

 private:
  telegram::PostJob job_for(telegram::TitlePost post);
  void keep_unsent(const telegram::TitlePost& post);
  void write_line(const std::string& line);

  app::StartupServices& services_;
  bool repost_;
  std::ostream& err_;
  telegram::TelegramTarget target_;
  std::string unreachable_;  // why Telegram could not be reached before the work began
  std::atomic<bool> interrupted_ = false;
  telegram::PostedRecord record_;
  telegram::PostingQueue queue_;
  std::mutex mutex_;
  std::vector<telegram::PostReport> reports_;
};

// What the first Ctrl+C does while titles are built or posted: the run stops at its next safe
// point, and a wait for Telegram ends at once once `posting` names the posting.
std::function<void()> stop_run_and_posting(ConsoleUserInterface& ui,
                                           const std::atomic<ChannelPosting*>& posting);

}  // namespace reelnest::cli
