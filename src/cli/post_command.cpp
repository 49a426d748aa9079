/*
 * Turns one command line into queued channel posts and an exit status. run_post sets up the
 * console, the interrupt watch and the ChannelPosting, then queues either the kept pending posts
 * or the folders through enqueue_folders. Both routes end in finish(), whose answer is joined with
 * whether queuing went well.
 */
#include "post_command.h"

#include <atomic>
#include <optional>
#include <ostream>

#include "channel_posting.h"
#include "console_user_interface.h"
#include "core/app/startup_services.h"
#include "core/base/utf8_path.h"
#include "core/platform/interrupt.h"
#include "core/posting/built_title_folder.h"
#include "core/posting/built_title_post.h"

namespace reelnest::cli {
namespace {

// Reads each folder and makes its post; a folder refused or a title whose post cannot be made
// is reported at once on `err` (in Persian) and among the posts at the end. Whether all were
// queued.
bool enqueue_folders(const CliOptions& options, app::StartupServices& services,
                     ChannelPosting& posting, ConsoleUserInterface& ui, std::ostream& err) {
  const base::Context& context = services.context();
  bool all_queued = true;
  for (const std::string& argument : options.post_folders) {
    // Leaves all_queued as it is: run_post asks the stop token itself and answers the interrupted
    // status.
    if (ui.stop_token().stop_requested()) {
      break;
    }
    // Outside the try so that the handler can name the title; still empty when reading the folder
    // threw.
    std::string imdb_code;
    try {
      const posting::BuiltTitleFolder title =
          posting::read_built_title_folder(context, base::path_from_utf8(argument));
      imdb_code = title.imdb_code;
      posting.enqueue(
          posting::built_title_post(context, services.settings(), services.state().links, title));
    } catch (const posting::FolderRefused& refused) {
      context.log.error(refused.what());
      err << "reelnest-cli: " << refused.what() << '\n';
      all_queued = false;
    } catch (const std::exception& error) {
      const std::string line = "متن پست ساخته نشد (" + argument + "): " + std::string(error.what());
      context.log.error(line);
      posting.note_failure(imdb_code, line);
      all_queued = false;
    }
  }
  return all_queued;
}

}  // namespace

int run_post(const CliOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  app::StartupServices services;
  ConsoleUserInterface ui(services.context().clock, in, out, err, false);
  std::optional<ChannelPosting> posting;
  // Null until the channel check has passed, so an early Ctrl+C finds no posting to stop. Declared
  // before the watch, as the posting is, so both outlive it.
  std::atomic<ChannelPosting*> posting_to_stop = nullptr;  // once it is ready
  const platform::InterruptWatch interrupts(stop_run_and_posting(ui, posting_to_stop));
  posting.emplace(services, options.repost, err);
  if (!posting->ready_to_post()) {
    return EXIT_SOME_FAILED;
  }
  posting_to_stop = &*posting;
  bool all_queued = true;
  if (options.pending) {
    const std::size_t queued = posting->enqueue_pending();
    if (posting->unreachable()) {
      ui.log_message("ارسالهای مانده نگه داشته شدند؛ تلگرام در دسترس نبود.");
      all_queued = false;
    } else if (queued == 0) {
      ui.log_message("هیچ ارسال مانده‌ای نیست.");
    }
  } else {
    all_queued = enqueue_folders(options, services, *posting, ui, err);
  }
  // Runs even after a refused folder, so that the titles that were queued still go out.
  const bool posts_went = posting->finish(ui);
  // Tested before the failures: a stopped run answers EXIT_INTERRUPTED even if a folder was
  // refused earlier.
  if (posting->interrupted() || ui.stop_token().stop_requested()) {
    return platform::InterruptWatch::EXIT_INTERRUPTED;
  }
  return all_queued && posts_went ? EXIT_ALL_BUILT : EXIT_SOME_FAILED;
}

}  // namespace reelnest::cli
