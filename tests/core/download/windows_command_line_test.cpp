/*
 * Checks Windows quoting in both directions: the text produced, and the arguments that come back
 * when it is split again. The splitter is written in portable code, so the round trip needs no
 * Windows call. One test takes single arguments, the other a whole line whose program part is cut
 * off first, since Windows reads the program name by different rules.
 */
#include "core/platform/windows_command_line.h"

#include <gtest/gtest.h>

namespace reelnest::platform {
namespace {

// Splits a command line as CommandLineToArgvW does for every argument after the program.
std::vector<std::string> split_as_windows_does(std::string_view line) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
      ++i;
    }
    if (i == line.size()) {
      break;
    }
    // Added to the result even when it stays empty, so a lone pair of quotes gives an empty
    // argument.
    std::string argument;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      std::size_t backslashes = 0;
      while (i < line.size() && line[i] == '\\') {
        ++backslashes;
        ++i;
      }
      if (i < line.size() && line[i] == '"') {
        // Before a quote, each pair of backslashes stands for one, and an odd one left over makes
        // the quote literal. Three and a quote give one backslash and a quote; two and a quote
        // give one backslash and switch quoting on or off.
        argument.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          argument.push_back('"');
        } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          // Two quotes in a row inside a quoted part stand for one quote, and the quoted part goes
          // on.
          argument.push_back('"');
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        argument.append(backslashes, '\\');
        // An unquoted space after backslashes is left unread, so the loop condition sees it and
        // ends the argument.
        if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
          argument.push_back(line[i]);
          ++i;
        }
      }
    }
    arguments.push_back(argument);
  }
  return arguments;
}

struct QuotingCase {
  std::string argument;
  std::string quoted;
};

TEST(WindowsCommandLine, QuotesEachArgumentSoWindowsReadsItBackUnchanged) {
  const std::vector<QuotingCase> cases = {
      {"/d", "/d"},
      {"https://reelnest.example/a?b=1&c=2", "https://reelnest.example/a?b=1&c=2"},
      {"", R"("")"},
      {"D:\\Film Folder", R"("D:\Film Folder")"},
      {"D:\\Film Folder\\", R"("D:\Film Folder\\")"},
      {"D:\\plain\\", R"(D:\plain\)"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"a\\\"b", R"("a\\\"b")"},
      {"ends with two\\\\", R"("ends with two\\\\")"},
      {"tab\there", "\"tab\there\""},
      {"فیلم ۱.mkv", "\"فیلم ۱.mkv\""},
      {"\\\\server\\share", R"(\\server\share)"},
  };
  for (const auto& [argument, quoted] : cases) {
    EXPECT_EQ(quote_windows_argument(argument), quoted) << argument;
    EXPECT_EQ(split_as_windows_does(quoted), std::vector<std::string>{argument}) << quoted;
  }
}

TEST(WindowsCommandLine, JoinsTheArgumentsIntoOneLineThatSplitsBackIntoThem) {
  // The empty argument after /f has to be written as a pair of quotes, or /n would be read in its
  // place.
  const std::vector<std::string> arguments = {
      "C:\\Program Files\\Internet Download Manager\\IDMan.exe",
      "/d",
      "https://reelnest.example/x \"y\".zip",
      "/p",
      "C:\\Users\\me\\Films\\Heat (1995)\\",
      "/f",
      "",
      "/n",
      "/q"};
  const std::string line = windows_command_line(arguments);
  EXPECT_TRUE(line.starts_with("\"C:\\Program Files\\Internet Download Manager\\IDMan.exe\" /d "));
  const std::vector<std::string> after_program(arguments.begin() + 1, arguments.end());
  const std::string program_part = quote_windows_argument(arguments.front()) + " ";
  EXPECT_EQ(split_as_windows_does(std::string_view(line).substr(program_part.size())),
            after_program);
}

}  // namespace
}  // namespace reelnest::platform
