/*
 * Turns the program's arguments into CliOptions and reads the lists of links they name.
 * parse_cli_options() chooses by the first word: icons and post have parsers of their own, while
 * build is read in place. Parsing only notes the link files; read_link_list() opens them when
 * called and passes the stream to read_link_lines(), which enforces the size limits. A command
 * line or list that is refused ends in a UsageError whose text says why.
 */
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
  // With the arguments {"build", "--dest"} and i = 1, 2 >= 2 holds and the option is refused. The
  // next argument is taken as it stands, even with a leading dash, which is how "--links -" yields
  // "-".
  if (i + 1 >= arguments.size()) {
    throw UsageError("option " + arguments[i] + " needs a value");
  }
  // `i` is the caller's loop index: moving it here keeps the value from being read again as an
  // argument of its own.
  return arguments[++i];
}

void set_answer(CliOptions& options, bool yes) {
  // Repeating the same answer is harmless; only a contrary one is refused.
  if (options.answer && *options.answer != yes) {
    throw UsageError("--yes and --no cannot be given together");
  }
  options.answer = yes;
}

void set_mode(CliOptions& options, std::optional<std::string>& chosen, std::string_view mode) {
  // `chosen` starts empty and holds only what was given, so "--dub --dub" passes and "--dub --sub"
  // throws in either order.
  if (chosen && *chosen != mode) {
    throw UsageError("--dub and --sub cannot be given together");
  }
  chosen = std::string(mode);
  options.request.dubsub_mode = std::string(mode);
}

// "icons DIR...": every argument is a folder; "--" ends the options.
CliOptions parse_icons_options(const std::vector<std::string>& arguments) {
  CliOptions options;
  options.command = CliAction::icons;
  bool only_folders = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // After "--" even "-old" is a folder. Before it a lone "-" is an unknown option, as standard
    // input has no meaning here.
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

// "post [--repost] FOLDER..." or "post --pending [--repost]"; "--" ends the options.
CliOptions parse_post_options(const std::vector<std::string>& arguments) {
  CliOptions options;
  options.command = CliAction::post;
  bool only_folders = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (only_folders || argument.empty() || argument[0] != '-') {
      options.post_folders.push_back(argument);
    } else if (argument == "--") {
      only_folders = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--repost") {
      options.repost = true;
    } else if (argument == "--pending") {
      options.pending = true;
    } else {
      throw UsageError("unknown option: " + argument);
    }
  }
  // Help returns before the checks below, so "post --help" needs neither a folder nor --pending.
  if (options.help) {
    return options;
  }
  if (options.pending && !options.post_folders.empty()) {
    throw UsageError("post --pending takes no folder");
  }
  if (!options.pending && options.post_folders.empty()) {
    throw UsageError("post needs a title folder, or --pending");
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
  if (arguments[0] == "--version") {
    options.version = true;
    return options;
  }
  if (arguments[0] == "icons") {
    return parse_icons_options(arguments);
  }
  if (arguments[0] == "post") {
    return parse_post_options(arguments);
  }
  if (arguments[0] != "build") {
    throw UsageError("unknown command: " + arguments[0]);
  }
  // Set before the loop, so that --dest replaces it; with several --dest the last one wins.
  options.request.save_path = base::utf8_of(std::filesystem::current_path());
  std::optional<std::string> mode;
  bool only_links = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" means standard input and joins the link files, even after "--"; the other
    // arguments that are no options are links.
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
  // Tested after the loop, so --repost may come before --telegram.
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
  // The last read comes up short and so counts as failed, yet gcount() tells how much arrived;
  // without the second test the tail of a list, or the whole of a short one, would be lost.
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    const auto got = static_cast<std::size_t>(in.gcount());
    total += got;
    // Checked before the chunk is scanned: exactly 16 MB passes, one byte more is refused.
    if (total > MAX_LINK_LIST_BYTES) {
      throw UsageError("the link list is longer than " +
                       std::to_string(MAX_LINK_LIST_BYTES / (1024 * 1024)) + " MB");
    }
    for (std::size_t start = 0; start < got;) {
      // The search is limited to `got` bytes, as the rest of the buffer may hold leftovers of an
      // earlier chunk.
      const std::size_t newline = std::string_view(chunk.data(), got).find('\n', start);
      const std::size_t stop = newline == std::string_view::npos ? got : newline;
      // A line may span chunks: one ending in "ab" and the next starting with "c\n" give "abc",
      // because `line` is cleared only at a line's end.
      line.append(chunk, start, stop - start);
      // Checked after each append, so a stream without line breaks is refused within its first
      // chunk instead of growing in memory. A line of 4096 bytes passes, 4097 throws; a carriage
      // return counts, as it is not yet stripped.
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
  // Only bad() marks a read error here; the fail bit is also set by an ordinary end of input.
  if (in.bad()) {
    throw UsageError("the link list cannot be read");
  }
  // The last line may lack a line break. After a final break `line` is empty and adds nothing.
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
    // Puts the file's name before the reason, so that with several lists the user can tell which
    // one was refused.
    throw UsageError(source + ": " + e.what());
  }
}

}  // namespace reelnest::cli
