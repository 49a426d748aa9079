/*
 * Turns the argument list into a CliOptions and reads link lists from a stream. parse_cli_options
 * goes through the arguments once, from left to right: words without a leading dash become links,
 * and options fill in the request or the flags beside it. The small helpers take an option's value
 * and refuse contradicting choices. Whatever cannot be understood leaves as a UsageError, so a
 * returned CliOptions has passed these checks. Link files are only noted here; their contents are
 * read later through read_link_lines.
 */
#include "cli_options.h"

#include <filesystem>
#include <istream>

#include "core/base/unicode_space.h"
#include "core/base/utf8_path.h"
#include "core/batch/dubsub_label.h"
#include "core/store/plain_text.h"

namespace reelnest::cli {
namespace {

// The value after an option that takes one.
std::string option_value(const std::vector<std::string>& arguments, std::size_t& i) {
  // Moves the caller's index onto the value, so the loop's own step then goes past it: with "build
  // --dest D", i goes from 1 to 2 here and the loop continues at 3. The value is taken as it
  // stands, even with a leading dash, which is what lets --links accept "-".
  if (i + 1 >= arguments.size()) {
    throw UsageError("option " + arguments[i] + " needs a value");
  }
  return arguments[++i];
}

void set_answer(CliOptions& options, bool yes) {
  // Giving the same answer twice is accepted; only the opposite one is refused.
  if (options.answer && *options.answer != yes) {
    throw UsageError("--yes and --no cannot be given together");
  }
  options.answer = yes;
}

void set_mode(CliOptions& options, std::optional<std::string>& chosen, std::string_view mode) {
  // `chosen` stays empty until an option sets it, so the comparison is with what the command line
  // said and not with the mode the request starts with.
  if (chosen && *chosen != mode) {
    throw UsageError("--dub and --sub cannot be given together");
  }
  chosen = std::string(mode);
  options.request.dubsub_mode = std::string(mode);
}

}  // namespace

CliOptions parse_cli_options(const std::vector<std::string>& arguments) {
  CliOptions options;
  if (arguments.empty()) {
    throw UsageError("no command given");
  }
  if (arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help") {
    options.help = true;
    return options;
  }
  if (arguments[0] != "build") {
    throw UsageError("unknown command: " + arguments[0]);
  }
  // Set before the loop so that --dest can replace it; when --dest is repeated, the last one wins.
  options.request.save_path = base::utf8_of(std::filesystem::current_path());
  std::optional<std::string> mode;
  bool only_links = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // After "--" even a word with a leading dash is a link, so "-- --x" adds the link "--x". A
    // lone "-" still means standard input there, because the inner test does not look at
    // only_links. An empty argument is passed on as a link.
    if (only_links || argument.empty() || argument[0] != '-' || argument == "-") {
      if (argument == "-") {
        options.link_files.push_back(argument);
      } else {
        options.request.links.push_back(argument);
      }
    } else if (argument == "--") {
      only_links = true;
    } else if (argument == "--help" || argument == "-h") {
      // Parsing goes on after this, so an unknown option later in the line still throws instead of
      // showing the help.
      options.help = true;
    } else if (argument == "--dest") {
      options.request.save_path = option_value(arguments, i);
    } else if (argument == "--dub") {
      set_mode(options, mode, batch::DUB_MODE);
    } else if (argument == "--sub") {
      set_mode(options, mode, batch::SUB_MODE);
    } else if (argument == "--no-icon") {
      options.request.make_icon = false;
    } else if (argument == "--no-trailer") {
      options.request.trailer = false;
    } else if (argument == "--poster") {
      options.poster = option_value(arguments, i);
    } else if (argument == "--download") {
      options.request.direct_link = option_value(arguments, i);
    } else if (argument == "--links") {
      options.link_files.push_back(option_value(arguments, i));
    } else if (argument == "--telegram") {
      options.telegram = true;
    } else if (argument == "--repost") {
      options.repost = true;
    } else if (argument == "--yes" || argument == "-y") {
      set_answer(options, true);
    } else if (argument == "--no" || argument == "-n") {
      set_answer(options, false);
    } else {
      throw UsageError("unknown option: " + argument);
    }
  }
  // Checked after the loop because the two options may come in either order.
  if (options.repost && !options.telegram) {
    throw UsageError("--repost needs --telegram");
  }
  return options;
}

std::vector<std::string> read_link_lines(std::istream& in) {
  std::vector<std::string> links;
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    // A byte-order mark can stand only at the very start of the stream, so just the first line is
    // tested, and its three bytes are removed before the link is stripped.
    if (first && line.starts_with("\xEF\xBB\xBF")) {
      line.erase(0, 3);
    }
    first = false;
    const std::string_view link = base::strip_pasted_link(line);
    if (!link.empty()) {
      // Stores a copy of its own, since the next getline overwrites `line`.
      links.emplace_back(link);
    }
  }
  return links;
}

// Printed on standard output for help and on standard error after a UsageError. The defaults and
// exit statuses are written out by hand, so a change to the parser or the EXIT_ constants has to
// be made here too. The raw string ends at the first closing parenthesis followed directly by a
// quote, so the text must not contain that pair.
std::string usage_text() {
  return R"(Usage:
  reelnest-cli build [options] LINK...
  reelnest-cli --help

Builds a title folder for every IMDb link, as the window's button "🚀 ساخت پوشه و دانلود"
does: the folder with its markers, the poster, the info poster, the folder icon, the trailer
shortcut and season folders for series. The duplicate index, the history and the log file are
the window's own.

Links are given as arguments, or one per line in a file (--links FILE) or on standard input
(--links - , or no link at all).

Options:
  --dest DIR        where the title folders go (default: the current folder)
  --dub | --sub     the kind of the build (default: --sub)
  --no-icon         make no folder icons
  --no-trailer      write no trailer shortcuts
  --poster FILE     use this image as the poster of every title
  --download URL    download this direct link into every title folder
  --yes | --no      answer every question (a title built before) with yes or no;
                    without them each question is asked on the terminal
  --links FILE      read links from FILE, one per line ("-" for standard input)
  --telegram        post every title built to the Telegram channel (poster, info poster
                    and post text), in link order, paced as Telegram asks; a title the
                    channel already has is skipped
  --repost          with --telegram: post titles the channel already has again

Operation-log lines go to standard output, messages and questions to standard error.

Exit status: 0 when every link was built or skipped, 1 when a link, a post to the channel
or the run failed, 2 for a command line that cannot be understood.

The TMDB API key is read from user_settings.json ("tmdb_api_key") in the application data
folder, or from the environment variable REELNEST_TMDB_API_KEY. The Telegram bot and channel
are the window's ("⚙️ تنظیمات کانال تلگرام…"), or REELNEST_TELEGRAM_BOT_TOKEN and
REELNEST_TELEGRAM_CHAT_ID.
)";
}

}  // namespace reelnest::cli
