#pragma once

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

// What the command line asks for.
struct CliOptions {
  bool help = false;
  batch::BatchRequest request;
  std::optional<std::string> poster;    // --poster FILE
  std::optional<bool> answer;           // --yes / --no
  std::vector<std::string> link_files;  // --links FILE ("-": standard input)
  bool telegram = false;                // --telegram: post each title built to the channel
  bool repost = false;                  // --repost: post titles the channel already has
};

// A command line that cannot be understood; the text says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. The save location defaults to the current
// folder. Throws UsageError.
CliOptions parse_cli_options(const std::vector<std::string>& arguments);

// The links of a list, one per line; blank lines are passed over and a UTF-8 byte-order mark
// or a carriage return at a line's end is dropped.
std::vector<std::string> read_link_lines(std::istream& in);

std::string usage_text();

}  // namespace reelnest::cli
