/*
 * Starts a background job that counts the pending posts, asks about them and, after a yes, queues
 * them and logs their reports as they come.
 */
#include "gui/telegram/pending_posts_offer.h"

#include "core/telegram/pending_posts.h"
#include "core/telegram/telegram_settings.h"
#include "gui/kit/job_runner.h"
#include "gui/telegram/awaited_posts.h"
#include "gui/telegram/telegram_posting.h"

namespace reelnest::gui {

void offer_pending_posts(JobRunner& jobs, TelegramPosting& telegram,
                         const base::Settings& settings) {
  // Both are captured by reference, so they must outlive the job.
  jobs.start_in_background([&telegram, &settings](base::UserInterface& ui) {
    const std::size_t count = telegram.record().pending().size();
    if (count == 0 ||
        !ui.ask_yes_no("ارسالهای مانده تلگرام", telegram::pending_posts_question(count))) {
      return;
    }
    const auto posts = AwaitedPosts::make();
    const telegram::TelegramTarget target = telegram::telegram_target(telegram.context(), settings);
    const std::size_t queued =
        telegram::enqueue_pending_posts(telegram.queue(), telegram.record(), target.connection,
                                        false, AwaitedPosts::collector(posts));
    // The wait is for the number actually queued, not the count in the question; with 0 it returns
    // at once.
    posts->wait_for(queued, ui.stop_token(),
                    [&ui](const telegram::PostReport& report) { ui.log_message(report.line); });
  });
}

}  // namespace reelnest::gui
