#pragma once

#include <string_view>
#include <vector>

// What reelnest-cli understands, in one place: the --help text and the man page are both made
// from it, so neither can list an option, an exit status or a variable the other lacks.
namespace reelnest::cli {

// An option and what it does. `spellings` are alternatives ("--dub", "--sub") or synonyms
// ("--help", "-h"); `value` names the argument after it, empty for a switch. `description` is
// plain text of whole sentences: no markup, no line breaks.
struct CliOption {
  std::vector<std::string_view> spellings;
  std::string_view value;
  std::string_view description;
};

// A command: `reelnest-cli {name} [options] {operands}` with the options it takes.
struct CliCommand {
  std::string_view name;
  std::string_view operands;  // after the options, e.g. "[LINK...]"
  std::string_view description;
  std::vector<CliOption> options;
};

struct CliExitStatus {
  int code;
  std::string_view meaning;
};

struct CliVariable {
  std::string_view name;
  std::string_view meaning;
};

struct CliOptionTable {
  std::vector<CliCommand> commands;
  std::vector<CliOption> program_options;  // given instead of a command: --help, --version
  std::vector<CliExitStatus> exit_statuses;
  std::vector<CliVariable> environment;
};

const CliOptionTable& cli_option_table();

}  // namespace reelnest::cli
