#pragma once

#include <string>
#include <string_view>
#include <vector>

// The command line that Windows hands to a new process is one string, which the program splits
// back into arguments with the rules of CommandLineToArgvW: white space separates arguments
// outside double quotes; 2n backslashes before a quote give n backslashes and the quote opens or
// closes a quoted part; 2n + 1 backslashes before a quote give n backslashes and a literal quote;
// backslashes anywhere else are literal. These functions build the string those rules undo.
// They are plain text work, kept portable so they can be checked on every system.
namespace reelnest::platform {

// One argument as it must appear in a command line so that it is read back unchanged.
inline std::string quote_windows_argument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    return std::string(argument);
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: there they must be doubled, and the quote escaped.
    const std::size_t copies = c == '"' ? backslashes * 2 + 1 : backslashes;
    quoted.append(copies, '\\');
    quoted.push_back(c);
    backslashes = 0;
  }
  // The closing quote follows: backslashes before it are doubled so it stays a closing quote.
  quoted.append(backslashes * 2, '\\');
  quoted.push_back('"');
  return quoted;
}

// The arguments quoted one by one and joined by single spaces. The first one, the program, is
// read back without escapes; a file name holds no quote, so the same quoting serves it.
inline std::string windows_command_line(const std::vector<std::string>& arguments) {
  std::string line;
  for (const auto& argument : arguments) {
    if (!line.empty()) {
      line.push_back(' ');
    }
    line += quote_windows_argument(argument);
  }
  return line;
}

}  // namespace reelnest::platform
