/*
 * Posts one built title from a background job: it finds the folder through the index, turns it
 * into a post, asks before a repeat, then queues the job and waits for its report. A missing
 * folder or a post that cannot be made ends the job with an error box before anything is queued.
 */
#include "gui/store/history_post.h"

#include "core/posting/built_title_folder.h"
#include "core/posting/built_title_post.h"
#include "core/posting/index_folder.h"
#include "core/telegram/telegram_settings.h"
#include "gui/kit/job_runner.h"
#include "gui/telegram/awaited_posts.h"
#include "gui/telegram/telegram_posting.h"

namespace reelnest::gui {
namespace {

constexpr std::string_view TITLE = "ارسال به کانال";

// Any mode other than "dub" is worded as subtitled.
std::string mode_name(std::string_view mode) {
  return mode == "dub" ? "دوبله" : "زیرنویس";
}

void post_on_worker(const HistoryPosting& posting, const std::string& imdb_code,
                    base::UserInterface& ui) {
  const base::Context& context = posting.telegram.context();
  const std::optional<std::filesystem::path> folder =
      posting::indexed_title_folder(context, imdb_code, posting.mode);
  if (!folder) {
    ui.show_error(
        TITLE,
        "پوشه‌ای از این عنوان با نوع " + mode_name(posting.mode) + " (" +
            imdb_code +
            ") در فهرست ساخته‌ها نیست؛ نخست آن را بسازید.");
    return;
  }
  telegram::PostJob job;
  try {
    const posting::BuiltTitleFolder title = posting::read_built_title_folder(context, *folder);
    // A refused folder is caught ahead of other errors, so its own text is shown without the
    // prefix added below.
    job.post = posting::built_title_post(context, posting.settings, posting.links, title);
  } catch (const posting::FolderRefused& refused) {
    context.log.error(refused.what());
    ui.show_error(TITLE, refused.what());
    return;
  } catch (const std::exception& error) {
    const std::string line = "متن پست ساخته نشد: " + std::string(error.what());
    context.log.error(line);
    ui.show_error(TITLE, line);
    return;
  }
  // The target comes before the lookup because the record is searched by title and chat id
  // together.
  job.target = telegram::telegram_target(context, posting.settings);
  if (posting.telegram.record().find(imdb_code, job.target.chat_id)) {
    if (!ui.ask_yes_no(TITLE, "این عنوان قبلاً در کانال تلگرام ارسال شده است. دوباره ارسال شود؟")) {
      return;
    }
    job.repost = true;
  }
  const auto posts = AwaitedPosts::make();
  // The collector has to be in place before the job is moved into the queue.
  job.done = AwaitedPosts::collector(posts);
  posting.telegram.queue().enqueue(std::move(job));
  // One job was queued, so one report is awaited; a stop that comes first ends the job with no
  // box.
  posts->wait_for(1, ui.stop_token(), [&ui](const telegram::PostReport& report) {
    if (report.result == telegram::PostResult::failed) {
      ui.show_error(TITLE, report.line);
    } else {
      ui.show_info(TITLE, report.line);
    }
  });
}

}  // namespace

void post_title_from_history(const HistoryPosting& posting, const std::string& imdb_code) {
  // The job outlives this call, so it holds copies; the references inside posting must still
  // outlive it.
  posting.jobs.start_in_background(
      [posting, imdb_code](base::UserInterface& ui) { post_on_worker(posting, imdb_code, ui); });
}

}  // namespace reelnest::gui
