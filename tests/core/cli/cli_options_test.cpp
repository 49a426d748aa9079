#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/build_command.h"
#include "cli/console_user_interface.h"
#include "support/fake_clock.h"

namespace reelnest::cli {
namespace {

TEST(CliOptions, ReadsTheBuildSwitches) {
  const CliOptions options =
      parse_cli_options({"build", "--dest", "/films", "--dub", "--no-icon", "--no-trailer",
                         "--poster", "p.jpg", "--download", "https://reelnest.example/a.zip",
                         "--no", "tt1", "--links", "list.txt", "--", "--odd"});
  EXPECT_EQ(options.request.save_path, "/films");
  EXPECT_EQ(options.request.dubsub_mode, "dub");
  EXPECT_FALSE(options.request.make_icon);
  EXPECT_FALSE(options.request.trailer);
  EXPECT_EQ(options.poster, "p.jpg");
  EXPECT_EQ(options.request.direct_link, "https://reelnest.example/a.zip");
  EXPECT_EQ(options.answer, false);
  EXPECT_EQ(options.request.links, (std::vector<std::string>{"tt1", "--odd"}));
  EXPECT_EQ(options.link_files, (std::vector<std::string>{"list.txt"}));
}

TEST(CliOptions, WithoutSwitchesTheBuildMakesEverything) {
  const CliOptions options = parse_cli_options({"build", "tt1"});
  EXPECT_TRUE(options.request.trailer);
  EXPECT_TRUE(options.request.make_icon);
  EXPECT_EQ(options.request.dubsub_mode, "sub");
  EXPECT_TRUE(std::filesystem::path(options.request.save_path).is_absolute());
}

TEST(CliOptions, RefusesWhatItCannotUnderstand) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{},
                                             {"make"},
                                             {"build", "--dest"},
                                             {"build", "--dub", "--sub"},
                                             {"build", "--yes", "--no"},
                                             {"build", "--colour"}}) {
    EXPECT_THROW(parse_cli_options(arguments), UsageError);
  }
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(run_cli({"build", "--bogus"}, in, out, err), EXIT_USAGE);
  EXPECT_NE(err.str().find("Usage:"), std::string::npos);
  EXPECT_EQ(run_cli({"--help"}, in, out, err), EXIT_ALL_BUILT);
  EXPECT_NE(out.str().find("--dest DIR"), std::string::npos);
}

TEST(CliOptions, LinkListsSkipBlankLinesAndTheByteOrderMark) {
  std::istringstream in("\xEF\xBB\xBFtt1\r\n\n   \n  tt2  \n");
  EXPECT_EQ(read_link_lines(in), (std::vector<std::string>{"tt1", "tt2"}));
}

TEST(ConsoleUserInterface, AsksOnTheTerminalAndPrintsOneLinePerProgressStep) {
  test::FakeClock clock;
  std::istringstream in("بله\nnope\n");
  std::ostringstream out;
  std::ostringstream err;
  ConsoleUserInterface ui(clock, in, out, err, std::nullopt);
  EXPECT_TRUE(ui.ask_yes_no("فیلم تکراری", "?"));
  EXPECT_FALSE(ui.ask_yes_no("فیلم تکراری", "?"));
  EXPECT_FALSE(ui.ask_yes_no("فیلم تکراری", "?"));  // end of input
  ui.progress_bar().configure(2, std::nullopt);
  for (double value : {0.0, 0.5, 1.0, 1.0, 1.5, 2.0}) {
    ui.progress_bar().set(value);
  }
  EXPECT_EQ(out.str(), "پیشرفت: 1/2\nپیشرفت: 2/2\n");
  ui.show_error("خطا", "متن");
  EXPECT_NE(err.str().find("[error] خطا\nمتن\n"), std::string::npos);
}

}  // namespace
}  // namespace reelnest::cli
