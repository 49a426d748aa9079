#pragma once

#include <string>
#include <vector>

namespace reelnest::test {

struct CommandResult {
  int status;          // the exit status; -1 when the program could not start or was killed
  std::string output;  // standard output and standard error, interleaved as written
};

// Runs `arguments` (the program first, found on PATH) without a shell, with `environment`
// ("NAME=value" entries) added to this process's environment, and waits for it.
CommandResult run_command(const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment = {});

// `text` as one word of a POSIX shell's command line: in single quotes, its own quotes escaped.
std::string shell_quoted(const std::string& text);

// Whether a program of that name is on PATH.
bool has_program(const std::string& name);

}  // namespace reelnest::test
