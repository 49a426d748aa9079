#include "cli_options.h"

#include <filesystem>
#include <fstream>
#include <istream>

#include "core/base/unicode_space.h"
#include "core/base/utf8_path.h"
#include "core/batch/dubsub_label.h"
#include "core/store/plain_text.h"

namespace reelnest::cli {
namespace {

// The value after an option that takes one.
std::string option_value(const std::vector<std::string>& arguments, std::size_t& i) {
  if (i + 1 >= arguments.size()) {
    throw UsageError("option " + arguments[i] + " needs a value");
  }
  return arguments[++i];
}

void set_answer(CliOptions& options, bool yes) {
  if (options.answer && *options.answer != yes) {
    throw UsageError("--yes and --no cannot be given together");
  }
  options.answer = yes;
}

void set_mode(CliOptions& options, std::optional<std::string>& chosen, std::string_view mode) {
  if (chosen && *chosen != mode) {
    throw UsageError("--dub and --sub cannot be given together");
  }
  chosen = std::string(mode);
  options.request.dubsub_mode = std::string(mode);
}

// "icons DIR...": every argument is a folder; "--" ends the options.
CliOptions parse_icons_options(const std::vector<std::string>& arguments) {
  CliOptions options;
  options.command = CliCommand::icons;
  bool only_folders = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (only_folders || argument.empty() || argument[0] != '-') {
      options.icon_folders.push_back(argument);
    } else if (argument == "--") {
      only_folders = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else {
      throw UsageError("unknown option: " + argument);
    }
  }
  if (options.icon_folders.empty() && !options.help) {
    throw UsageError("icons needs a folder");
  }
  return options;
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
  if (arguments[0] == "icons") {
    return parse_icons_options(arguments);
  }
  if (arguments[0] != "build") {
    throw UsageError("unknown command: " + arguments[0]);
  }
  options.request.save_path = base::utf8_of(std::filesystem::current_path());
  std::optional<std::string> mode;
  bool only_links = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (only_links || argument.empty() || argument[0] != '-' || argument == "-") {
      if (argument == "-") {
        options.link_files.push_back(argument);
      } else {
        options.request.links.push_back(argument);
      }
    } else if (argument == "--") {
      only_links = true;
    } else if (argument == "--help" || argument == "-h") {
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
  if (options.repost && !options.telegram) {
    throw UsageError("--repost needs --telegram");
  }
  return options;
}

std::vector<std::string> read_link_lines(std::istream& in) {
  std::vector<std::string> links;
  std::string line;
  std::size_t line_number = 1;
  const auto end_line = [&] {
    if (line_number == 1 && line.starts_with("\xEF\xBB\xBF")) {
      line.erase(0, 3);
    }
    const std::string_view link = base::strip_pasted_link(line);
    if (!link.empty()) {
      links.emplace_back(link);
    }
    line.clear();
    ++line_number;
  };
  std::string chunk(64 * 1024, '\0');
  std::size_t total = 0;
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    const auto got = static_cast<std::size_t>(in.gcount());
    total += got;
    if (total > MAX_LINK_LIST_BYTES) {
      throw UsageError("the link list is longer than " +
                       std::to_string(MAX_LINK_LIST_BYTES / (1024 * 1024)) + " MB");
    }
    for (std::size_t start = 0; start < got;) {
      const std::size_t newline = std::string_view(chunk.data(), got).find('\n', start);
      const std::size_t stop = newline == std::string_view::npos ? got : newline;
      line.append(chunk, start, stop - start);
      if (line.size() > MAX_LINK_LINE_BYTES) {
        throw UsageError("line " + std::to_string(line_number) +
                         " of the link list is longer than " + std::to_string(MAX_LINK_LINE_BYTES) +
                         " bytes: it is no link");
      }
      if (newline == std::string_view::npos) {
        break;
      }
      end_line();
      start = newline + 1;
    }
  }
  if (in.bad()) {
    throw UsageError("the link list cannot be read");
  }
  end_line();
  return links;
}

std::vector<std::string> read_link_list(const std::string& source, std::istream& standard_input) {
  if (source == "-") {
    return read_link_lines(standard_input);
  }
  // A folder opens as a stream that reads as empty: it would pass for a list without links.
  std::error_code error;
  const std::filesystem::path path = base::path_from_utf8(source);
  std::ifstream file(path, std::ios::binary);
  if (!file || std::filesystem::is_directory(path, error)) {
    throw UsageError("cannot read the link file " + source);
  }
  try {
    return read_link_lines(file);
  } catch (const UsageError& e) {
    throw UsageError(source + ": " + e.what());
  }
}

std::string usage_text() {
  return R"(Usage:
  reelnest-cli build [options] LINK...
  reelnest-cli icons DIR...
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

reelnest-cli icons DIR... sets the folder icon again on every folder under DIR (and DIR
itself) that holds a foldericon.ico, after the library was moved or copied: GNOME Files,
Nemo and Caja keep the icon's place in their own store, which a move leaves behind.

Operation-log lines go to standard output, messages and questions to standard error.

Ctrl+C stops the run once the title in progress has finished its current step; a second
Ctrl+C ends the program at once.

Exit status: 0 when every link was built or skipped (icons: every icon was set), 1 when a
link, a post to the channel or the run failed (icons: a folder failed or none had an icon),
2 for a command line that cannot be understood, 130 when Ctrl+C stopped the run.

The TMDB API key is read from user_settings.json ("tmdb_api_key") in the application data
folder, or from the environment variable REELNEST_TMDB_API_KEY. The Telegram bot and channel
are the window's ("⚙️ تنظیمات کانال تلگرام…"), or REELNEST_TELEGRAM_BOT_TOKEN and
REELNEST_TELEGRAM_CHAT_ID.
)";
}

}  // namespace reelnest::cli
