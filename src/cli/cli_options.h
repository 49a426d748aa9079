#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/batch/batch_run.h"

namespace reelnest::cli {

inline constexpr int EXIT_ALL_BUILT = 0;
inline constexpr int EXIT_SOME_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;

// The work a command line names by its first word.
enum class CliAction { build, icons, post };

// What the command line asks for.
struct CliOptions {
  CliAction command = CliAction::build;
  bool help = false;
  bool version = false;  // --version
  batch::BatchRequest request;
  std::optional<std::string> poster;      // --poster FILE
  std::optional<bool> answer;             // --yes / --no
  std::vector<std::string> link_files;    // --links FILE ("-": standard input)
  bool telegram = false;                  // --telegram: post each title built to the channel
  bool repost = false;                    // --repost: post titles the channel already has
  std::vector<std::string> icon_folders;  // icons DIR...: the libraries whose icons are set again
  std::vector<std::string> post_folders;  // post FOLDER...: title folders already built
  bool pending = false;                   // post --pending: the posts kept for later
};

// A command line that cannot be understood; the text says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. The save location defaults to the current
// folder. Throws UsageError.
CliOptions parse_cli_options(const std::vector<std::string>& arguments);

// A list of links is short lines of text; a file given by mistake (a film, a disk image,
// /dev/zero) is refused at these sizes rather than read into memory.
inline constexpr std::size_t MAX_LINK_LINE_BYTES = 4096;
inline constexpr std::size_t MAX_LINK_LIST_BYTES = 16 * 1024 * 1024;

// The links of a list, one per line; blank lines are passed over and a UTF-8 byte-order mark
// or a carriage return at a line's end is dropped. Throws UsageError when the list cannot be
// read, has a line longer than MAX_LINK_LINE_BYTES or is longer than MAX_LINK_LIST_BYTES.
std::vector<std::string> read_link_lines(std::istream& in);

// The links of the list `source` names: a file, or standard input for "-". Throws UsageError
// when the file cannot be opened, and as read_link_lines.
std::vector<std::string> read_link_list(const std::string& source, std::istream& standard_input);

// The --help text, made from cli_option_table().
std::string usage_text();

// "reelnest-cli {version}" and a line break.
std::string version_text();

}  // namespace reelnest::cli
