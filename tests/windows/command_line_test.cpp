/*
 * Checks that arguments survive the trip into another process on Windows, where a program receives
 * one command line and splits it itself. The tests send awkward fixed arguments, random ones and
 * Persian paths to a driver program and compare what it received with what was sent. The last test
 * asks the driver for its code page through a report file.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/base/utf8_path.h"
#include "core/download/idm_program.h"
#include "core/platform/process.h"
#include "core/store/atomic_file.h"
#include "windows_test_folder.h"

namespace reelnest::windows_test {
namespace {

namespace fs = std::filesystem;

// What the download-manager hand-off passes: a URL, a folder and a file name a server chose.
const std::vector<std::string> HOSTILE_ARGUMENTS = {
    "",
    " ",
    "two words",
    "\"",
    "\\",
    "a\\\\",
    "\\\"quoted\\\"",
    R"(C:\Program Files\Internet Download Manager\)",
    "tab\there",
    "new\nline",
    "%PATH% & del *.* | more > x < y ^",
    "https://reelnest.example/a b?x=\"1\"&y=2",
    "ریل‌نست ⭐8.4 - [اکشن, علمی‌تخیلی]",
    "🎬 \"فیلم\" \\",
};

TEST(CommandLine, HostileAndPersianArgumentsArriveUnchanged) {
  PersianFolder folder;
  EXPECT_EQ(arguments_received_by_driver(folder.path(), HOSTILE_ARGUMENTS), HOSTILE_ARGUMENTS);
  // The hand-off's own vector, program first, as the download manager receives it.
  const std::vector<std::string> handoff =
      download::idm_arguments("IDMan.exe", "https://reelnest.example/f.mkv?a=1&b=\"2\"",
                              base::utf8_of(folder.path()), "Inception - تلقین (2010) ⭐8.4.mkv");
  // The program name is dropped because the driver takes the download manager's place here; only
  // the arguments behind it are compared.
  const std::vector<std::string> after_program(handoff.begin() + 1, handoff.end());
  EXPECT_EQ(arguments_received_by_driver(folder.path(), after_program), after_program);
}

TEST(CommandLine, RandomArgumentsOfQuotesBackslashesAndSpacesArriveUnchanged) {
  PersianFolder folder;
  const std::vector<std::string> alphabet = {"\"", "\\", " ", "\t", "a", "ف", "⭐", "\\\""};
  // The fixed seed makes each execution produce the same arguments, so a failure can be repeated
  // from the run number it prints.
  std::mt19937 random(20260314);
  for (int run = 0; run < 5; ++run) {
    std::vector<std::string> arguments;
    for (int i = 0; i < 40; ++i) {
      std::string argument;
      // Length counts alphabet pieces, from 0 to 7, so empty arguments occur too. The last piece,
      // a backslash followed by a quote, makes that pair more frequent; backslashes before a quote
      // are what Windows argument splitting treats specially.
      const int length = static_cast<int>(random() % 8);
      for (int c = 0; c < length; ++c) {
        argument += alphabet[random() % alphabet.size()];
      }
      arguments.push_back(argument);
    }
    EXPECT_EQ(arguments_received_by_driver(folder.path(), arguments), arguments) << run;
  }
}

TEST(CommandLine, APersianDestinationReachesTheProgramAsUtf8) {
  PersianFolder folder;
  const std::string destination = base::utf8_of(folder.path()) + "\\فیلم‌ها ⭐";
  const std::vector<std::string> arguments = {"--dest", destination, "--links",
                                              "لینک‌ها.txt"};
  EXPECT_EQ(arguments_received_by_driver(folder.path(), arguments), arguments);
  // The test itself never creates this folder, so finding the file shows that the destination was
  // understood as a path and not merely echoed back. The driver must have run first, in the
  // comparison above.
  EXPECT_TRUE(fs::exists(base::path_from_utf8(destination) / "made-here.txt"));
}

TEST(Resources, TheManifestGivesTheProgramTheUtf8CodePage) {
  PersianFolder folder;
  const fs::path report = folder.path() / "code-page.txt";
  // The vector carries the program's own name first, as argv[0]. The process is detached, so its
  // result comes back through the report file, which has to be waited for.
  platform::start_detached_process(
      test_driver(), {base::utf8_of(test_driver()), "--code-page", base::utf8_of(report)});
  ASSERT_TRUE(wait_for_file(report));
  // 65001 is the Windows identifier of the UTF-8 code page. The comparison is exact, so the report
  // must hold nothing else, not even a line break.
  EXPECT_EQ(store::read_whole_file(report), "65001");
}

}  // namespace
}  // namespace reelnest::windows_test
