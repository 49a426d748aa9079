/*
 * Runs one invocation of the command line: it answers help and version itself, hands the icons and
 * post commands on, and otherwise builds the requested titles. A build gathers its links and
 * checks its poster before it starts the services, so a bad request ends as a usage error with no
 * batch begun. The batch's outcome, together with that of any Telegram posting, then decides the
 * exit status. Exceptions derived from std::exception end here as a message on the error stream
 * and a status.
 */
#include "build_command.h"

#include <atomic>
#include <exception>
#include <iostream>
#include <optional>

#include "channel_posting.h"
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
#include "icons_command.h"
#include "post_command.h"

namespace reelnest::cli {
namespace {

void add_links_from(CliOptions& options, const std::string& source, std::istream& in) {
  for (auto& link : read_link_list(source, in)) {
    options.request.links.push_back(std::move(link));
  }
}

// Searches from the running program's folder first. A failure there, in finding the executable or
// the resources, leads to a second search from the current directory, whose own exception goes on
// to the caller.
std::filesystem::path resource_dir() {
  try {
    return base::find_resource_dir(platform::running_executable_path().parent_path());
  } catch (const std::exception&) {
    return base::find_resource_dir(std::filesystem::current_path());
  }
}

int run_build(CliOptions& options, std::istream& in, std::ostream& out, std::ostream& err) {
  for (const std::string& source : options.link_files) {
    add_links_from(options, source, in);
  }
  // Standard input is the fallback only when no link file was named; a link file that yields
  // nothing leads to the usage error below.
  if (options.request.links.empty() && options.link_files.empty()) {
    add_links_from(options, "-", in);
  }
  if (options.request.links.empty()) {
    throw UsageError("no link given");
  }
  std::error_code missing;
  // With the error_code overload, a path that cannot be examined counts as not a regular file
  // instead of throwing a filesystem error.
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
  // Stays null until there is a posting to stop. Being declared before the interrupt watch, it
  // outlives it, as do ui and posting.
  std::atomic<ChannelPosting*> posting_to_stop = nullptr;  // once it is ready
  // A second Ctrl+C ends the program.
  const platform::InterruptWatch interrupts(stop_run_and_posting(ui, posting_to_stop));
  imaging::RandomEngine random(app::poster_random_seed());
  batch::BatchServices batch_services(services.context(), services.settings(), services.state(), ui,
                                      resource_dir(), random);
  if (options.telegram) {
    posting.emplace(services, options.repost, err);
    if (!posting->ready_to_post()) {
      // Returns before the batch starts, so no title is built when posting was asked for but
      // cannot work.
      return EXIT_SOME_FAILED;
    }
    posting_to_stop = &*posting;
    batch_services.title_built = [&posting](const std::string& code, const store::Json& info) {
      posting->enqueue_built(code, info);
    };
  }
  const batch::BatchOutcome outcome = batch::save_movies(batch_services, options.request);
  ui.run_posted_tasks();
  const bool posts_went = !posting || posting->finish(ui);
  err << "built " << outcome.built << ", skipped " << outcome.skipped << ", failed "
      << outcome.failed;
  if (!outcome.failed_steps.empty()) {
    err << "; failed steps:";
    // Two steps a and b print as "; failed steps: a; b".
    for (std::size_t i = 0; i < outcome.failed_steps.size(); ++i) {
      err << (i == 0 ? " " : "; ") << outcome.failed_steps[i];
    }
  }
  err << '\n';
  // Interruption outranks failure: a stopped run with failed titles still returns the interrupted
  // status.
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
    if (options.command == CliAction::post) {
      return run_post(options, in, out, err);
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
