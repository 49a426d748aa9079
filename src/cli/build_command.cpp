#include "build_command.h"

#include <atomic>
#include <exception>
#include <iostream>
#include <mutex>
#include <optional>

#include "cli_options.h"
#include "console_user_interface.h"
#include "core/app/poster_random_seed.h"
#include "core/app/startup_services.h"
#include "core/base/resource_path.h"
#include "core/base/utf8_path.h"
#include "core/batch/batch_run.h"
#include "core/imaging/image_codec.h"
#include "core/platform/executable.h"
#include "core/platform/interrupt.h"
#include "core/sharing/social_post.h"
#include "core/telegram/connection_check.h"
#include "core/telegram/posting_queue.h"
#include "icons_command.h"

namespace reelnest::cli {
namespace {

void add_links_from(CliOptions& options, const std::string& source, std::istream& in) {
  for (auto& link : read_link_list(source, in)) {
    options.request.links.push_back(std::move(link));
  }
}

std::filesystem::path resource_dir() {
  try {
    return base::find_resource_dir(platform::running_executable_path().parent_path());
  } catch (const std::exception&) {
    return base::find_resource_dir(std::filesystem::current_path());
  }
}

// Posts each title built to the channel through the pacing queue, and keeps the reports for the
// end of the run: the terminal is the main thread's while the build runs. Only the queue's wait
// lines are written while it runs, to `err`, one whole line at a time.
class ChannelPosting {
 public:
  ChannelPosting(app::StartupServices& services, bool repost, std::ostream& err)
      : services_(services),
        repost_(repost),
        err_(err),
        target_(telegram::telegram_target(services.context(), services.settings())),
        record_(services.context()),
        queue_(services.context(), record_) {}

  // Asks Telegram about the bot and the channel before any title is built. Refused for good:
  // false, after the reason. Merely unreachable: true, and the posts are kept unsent.
  bool ready_to_post() {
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
    unreachable_ = verdict.text;
    const std::string line = telegram::kept_unsent_line(verdict);
    context.log.warning(line);
    write_line(line);
    return true;
  }

  void enqueue(const std::string& imdb_code, const store::Json& last_movie_info) {
    if (!unreachable_.empty()) {
      keep_unsent(imdb_code);
      return;
    }
    telegram::PostJob job;
    job.target = target_;
    job.post = telegram::title_post_of(
        last_movie_info, imdb_code,
        sharing::format_last_movie_for_social(last_movie_info, services_.state().links));
    job.repost = repost_;
    job.done = [this](const telegram::PostReport& report) {
      const std::lock_guard lock(mutex_);
      reports_.push_back(report);
    };
    job.status = [this](const std::string& line) { write_line(line); };
    queue_.enqueue(std::move(job));
  }

  // Ctrl+C: a wait ends at once, and the posts not yet sent stay unsent.
  void interrupt() {
    interrupted_ = true;
    queue_.interrupt();
  }
  bool interrupted() const { return interrupted_; }

  // Waits for the queue; reports every post in link order. Whether none failed.
  bool finish(ConsoleUserInterface& ui) {
    queue_.wait_until_idle();
    const std::lock_guard lock(mutex_);
    bool all_went = true;
    for (const telegram::PostReport& report : reports_) {
      ui.log_message(report.line);
      all_went = all_went && report.result != telegram::PostResult::failed;
    }
    return all_went;
  }

 private:
  void keep_unsent(const std::string& imdb_code) {
    telegram::PostReport report = telegram::unsent_report(imdb_code, unreachable_);
    services_.context().log.warning("ارسال به کانال تلگرام انجام نشد: " + imdb_code + ": " +
                                    report.detail);
    const std::lock_guard lock(mutex_);
    reports_.push_back(std::move(report));
  }

  void write_line(const std::string& line) {
    const std::lock_guard lock(mutex_);
    err_ << line << std::endl;
  }

  app::StartupServices& services_;
  bool repost_;
  std::ostream& err_;
  telegram::TelegramTarget target_;
  std::string unreachable_;  // why Telegram could not be reached before the build
  std::atomic<bool> interrupted_ = false;
  telegram::PostedRecord record_;
  telegram::PostingQueue queue_;
  std::mutex mutex_;
  std::vector<telegram::PostReport> reports_;
};

int run_build(CliOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  for (const std::string& source : options.link_files) {
    add_links_from(options, source, in);
  }
  if (options.request.links.empty() && options.link_files.empty()) {
    add_links_from(options, "-", in);
  }
  if (options.request.links.empty()) {
    throw UsageError("no link given");
  }
  std::error_code missing;
  if (options.poster &&
      !std::filesystem::is_regular_file(base::path_from_utf8(*options.poster), missing)) {
    throw UsageError("the poster file does not exist: " + *options.poster);
  }
  if (options.poster && !imaging::is_decodable_image_file(base::path_from_utf8(*options.poster))) {
    throw UsageError("the poster file is not an image the program can read: " + *options.poster);
  }

  app::StartupServices services;
  if (options.poster) {
    services.state().custom_poster_path =
        std::filesystem::absolute(base::path_from_utf8(*options.poster));
  }
  ConsoleUserInterface ui(services.context().clock, in, out, err, options.answer);
  std::optional<ChannelPosting> posting;
  std::atomic<ChannelPosting*> posting_to_stop = nullptr;  // once it is ready
  // The first Ctrl+C stops the run at its next safe point and ends a wait for Telegram at once;
  // a second one ends the program.
  const platform::InterruptWatch interrupts([&ui, &posting_to_stop] {
    ui.request_stop();
    if (ChannelPosting* channel = posting_to_stop.load()) {
      channel->interrupt();
    }
  });
  imaging::RandomEngine random(app::poster_random_seed());
  batch::BatchServices batch_services(services.context(), services.settings(), services.state(), ui,
                                      resource_dir(), random);
  if (options.telegram) {
    posting.emplace(services, options.repost, err);
    if (!posting->ready_to_post()) {
      return EXIT_SOME_FAILED;
    }
    posting_to_stop = &*posting;
    batch_services.title_built = [&posting](const std::string& code, const store::Json& info) {
      posting->enqueue(code, info);
    };
  }
  const batch::BatchOutcome outcome = batch::save_movies(batch_services, options.request);
  ui.run_posted_tasks();
  const bool posts_went = !posting || posting->finish(ui);
  err << "built " << outcome.built << ", skipped " << outcome.skipped << ", failed "
      << outcome.failed;
  if (!outcome.failed_steps.empty()) {
    err << "; failed steps:";
    for (std::size_t i = 0; i < outcome.failed_steps.size(); ++i) {
      err << (i == 0 ? " " : "; ") << outcome.failed_steps[i];
    }
  }
  err << '\n';
  if (outcome.stopped || (posting && posting->interrupted())) {
    return platform::InterruptWatch::EXIT_INTERRUPTED;
  }
  return outcome.all_succeeded() && posts_went ? EXIT_ALL_BUILT : EXIT_SOME_FAILED;
}

}  // namespace

int run_cli(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
            std::ostream& err) {
  try {
    CliOptions options = parse_cli_options(arguments);
    if (options.help) {
      out << usage_text();
      return EXIT_ALL_BUILT;
    }
    if (options.version) {
      out << version_text();
      return EXIT_ALL_BUILT;
    }
    if (options.command == CliAction::icons) {
      return run_icons(options, out, err);
    }
    return run_build(options, in, out, err);
  } catch (const UsageError& error) {
    err << "reelnest-cli: " << error.what() << "\n\n" << usage_text();
    return EXIT_USAGE;
  } catch (const std::exception& error) {
    err << "reelnest-cli: " << error.what() << '\n';
    return EXIT_SOME_FAILED;
  }
}

}  // namespace reelnest::cli
