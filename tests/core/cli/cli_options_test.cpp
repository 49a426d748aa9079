/*
 * Feeds command lines to parse_cli_options and checks the fields it fills in, or passes them to
 * run_cli with string streams and checks the exit status and which stream got the text. Refusals
 * surface as UsageError from the parser and as EXIT_USAGE from run_cli. Link lists go through
 * read_link_lines, and through read_link_list when a file or standard input is named. The last
 * test drives ConsoleUserInterface over the same kind of streams, with its answers taken from the
 * input.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/build_command.h"
#include "cli/cli_option_table.h"
#include "cli/console_user_interface.h"
#include "core/base/version.h"
#include "support/fake_clock.h"
#include "support/temp_dir.h"

namespace reelnest::cli {
namespace {

// A bare "--" ends the switches, so "--odd" after it is kept as a link instead of being refused.
// Links keep their order across that mark: "tt1" comes before the switch --links and "--odd" after
// the mark. The name given to --links is only stored in link_files; none of its lines show up in
// request.links.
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
  // The default folder differs between machines, so only its being absolute is checked.
  EXPECT_TRUE(std::filesystem::path(options.request.save_path).is_absolute());
}

// Each row breaks one rule: no command, an unknown command, a value left out, switches that
// contradict each other, an unknown switch, or folders that are absent or clash with a switch such
// as --all or --pending.
TEST(CliOptions, RefusesWhatItCannotUnderstand) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{},
                                             {"make"},
                                             {"build", "--dest"},
                                             {"build", "--dub", "--sub"},
                                             {"build", "--yes", "--no"},
                                             {"build", "--colour"},
                                             {"icons"},
                                             {"icons", "--all", "/films"},
                                             {"post"},
                                             {"post", "--telegram", "/films/a"},
                                             {"post", "--pending", "/films/a"}}) {
    EXPECT_THROW(parse_cli_options(arguments), UsageError);
  }
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  // A refused command line prints the usage to err, while a request for help prints it to out and
  // counts as success. Both runs share the streams, so each check looks for a piece of text and
  // not for the whole output.
  EXPECT_EQ(run_cli({"build", "--bogus"}, in, out, err), EXIT_USAGE);
  EXPECT_NE(err.str().find("Usage:"), std::string::npos);
  EXPECT_EQ(run_cli({"--help"}, in, out, err), EXIT_ALL_BUILT);
  EXPECT_NE(out.str().find("--dest DIR"), std::string::npos);
}

// With post, --repost stands without --telegram, and "-b" is taken as a folder because it follows
// "--". The folders and --pending exclude each other, so post_folders stays empty in the second
// case.
TEST(CliOptions, PostTakesFoldersOrPending) {
  const CliOptions folders = parse_cli_options({"post", "--repost", "/films/a", "--", "-b"});
  EXPECT_EQ(folders.command, CliAction::post);
  EXPECT_TRUE(folders.repost);
  EXPECT_FALSE(folders.pending);
  EXPECT_EQ(folders.post_folders, (std::vector<std::string>{"/films/a", "-b"}));
  const CliOptions pending = parse_cli_options({"post", "--pending"});
  EXPECT_TRUE(pending.pending);
  EXPECT_TRUE(pending.post_folders.empty());
  EXPECT_TRUE(parse_cli_options({"post", "--help"}).help);
}

TEST(CliOptions, IconsTakesFoldersAndAFolderThatIsMissingIsAUsageError) {
  const CliOptions options = parse_cli_options({"icons", "/films", "--", "-odd"});
  EXPECT_EQ(options.command, CliAction::icons);
  EXPECT_EQ(options.icon_folders, (std::vector<std::string>{"/films", "-odd"}));
  EXPECT_TRUE(parse_cli_options({"icons", "--help"}).help);

  const test::TempDir dir;
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  // The path lies inside a fresh temporary folder, so it is certain not to exist.
  EXPECT_EQ(run_cli({"icons", (dir.path() / "missing").string()}, in, out, err), EXIT_USAGE);
  EXPECT_NE(err.str().find("not a folder: "), std::string::npos);
}

TEST(CliOptions, VersionIsPrintedAndNothingBuilt) {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(run_cli({"--version"}, in, out, err), EXIT_ALL_BUILT);
  // The whole output is compared, so an extra line on out would fail here, as would anything on
  // err below.
  EXPECT_EQ(out.str(), "reelnest-cli " + std::string(base::VERSION) + "\n");
  EXPECT_EQ(err.str(), "");
}

// An option the help lists but the parser refuses (or the other way round, for the options
// given instead of a command) would send the user from the help to a usage error.
TEST(CliOptions, EveryOptionTheHelpListsIsUnderstood) {
  // Walks the table itself, so an option added there is tried without a change here. Each spelling
  // is given alone after its command, with a dummy value where the option takes one. That may
  // still break another rule, so a UsageError passes unless its text contains "unknown"; the test
  // therefore depends on that word in the parser's message.
  for (const CliCommand& command : cli_option_table().commands) {
    for (const CliOption& option : command.options) {
      for (const std::string_view spelling : option.spellings) {
        std::vector<std::string> arguments{std::string(command.name), std::string(spelling)};
        if (!option.value.empty()) {
          arguments.emplace_back("value");
        }
        try {
          parse_cli_options(arguments);
        } catch (const UsageError& e) {
          // --repost is understood but needs --telegram beside it.
          EXPECT_EQ(std::string(e.what()).find("unknown"), std::string::npos) << e.what();
        }
      }
    }
  }
  // These options are complete without a command, so here no exception at all is accepted.
  for (const CliOption& option : cli_option_table().program_options) {
    for (const std::string_view spelling : option.spellings) {
      EXPECT_NO_THROW(parse_cli_options({std::string(spelling)})) << spelling;
    }
  }
}

TEST(CliOptions, LinkListsSkipBlankLinesAndTheByteOrderMark) {
  // The first line carries the three-byte mark and a CRLF break, the third holds only spaces, and
  // the fourth has spaces on both sides. What remains is "tt1" and "tt2", with mark, carriage
  // return and spaces gone.
  std::istringstream in("\xEF\xBB\xBFtt1\r\n\n   \n  tt2  \n");
  EXPECT_EQ(read_link_lines(in), (std::vector<std::string>{"tt1", "tt2"}));
  // Lines that span the reader's chunks, and a last line without a break.
  std::string many;
  std::vector<std::string> expected;
  // The 20000 lines come to about 770 kB, with CRLF and LF breaks alternating so that breaks fall
  // at many different offsets.
  for (int i = 0; i < 20000; ++i) {
    expected.push_back("https://www.imdb.com/title/tt" + std::to_string(1000000 + i) + "/");
    many += expected.back() + (i % 2 == 0 ? "\r\n" : "\n");
  }
  // The last index, 19999, is odd, so its line ends in a single "\n" and removing one character
  // leaves no stray "\r".
  many.pop_back();
  std::istringstream long_list(many);
  EXPECT_EQ(read_link_lines(long_list), expected);
}

TEST(CliOptions, ALinkListTooLargeOrWithALineTooLongIsRefusedNotReadWhole) {
  // In the third case every line is short, so only the total can be refused: MAX_LINK_LIST_BYTES -
  // 3 line breaks plus the 4 bytes of "tt1\n" make one byte too many. The zeros contain no line
  // break, so the reader has to give up without waiting for one.
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"a line one byte too long", "tt1\n" + std::string(MAX_LINK_LINE_BYTES + 1, 'x') + "\n"},
      {"one line of zeros", std::string(MAX_LINK_LINE_BYTES * 4, '\0')},
      {"a list one byte too long", std::string(MAX_LINK_LIST_BYTES - 3, '\n') + "tt1\n"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.content);
    EXPECT_THROW(read_link_lines(in), UsageError) << c.name;
  }
  // Both limits are met exactly: the breaks and the final line add up to MAX_LINK_LIST_BYTES, and
  // that line has MAX_LINK_LINE_BYTES characters. The limits are therefore inclusive, and one link
  // comes back.
  std::istringstream at_limits(std::string(MAX_LINK_LIST_BYTES - MAX_LINK_LINE_BYTES, '\n') +
                               std::string(MAX_LINK_LINE_BYTES, 'x'));
  EXPECT_EQ(read_link_lines(at_limits).size(), 1u);
  try {
    // The blank second line counts, so the number in the message is the one an editor shows and
    // not the number of links read so far.
    std::istringstream in("tt1\n\n" + std::string(MAX_LINK_LINE_BYTES + 1, 'x'));
    read_link_lines(in);
    ADD_FAILURE() << "no refusal";
  } catch (const UsageError& e) {
    EXPECT_STREQ(e.what(), "line 3 of the link list is longer than 4096 bytes: it is no link");
  }
}

TEST(CliOptions, ALinkFileThatIsAFolderOrMissingIsAUsageErrorAndStandardInputIsRead) {
  const test::TempDir dir;
  std::istringstream in("tt7\n");
  EXPECT_EQ(read_link_list("-", in), std::vector<std::string>{"tt7"});
  // On some systems a folder opens like a file and fails only when read, so it is tried as well as
  // a missing path.
  for (const std::filesystem::path& path : {dir.path(), dir.path() / "missing.txt"}) {
    std::istringstream unused;
    EXPECT_THROW(read_link_list(path.string(), unused), UsageError) << path;
  }
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read below.
  std::ofstream(dir.path() / "list.txt") << std::string(MAX_LINK_LINE_BYTES + 1, 'x');
  std::istringstream unused;
  try {
    read_link_list((dir.path() / "list.txt").string(), unused);
    ADD_FAILURE() << "no refusal";
  } catch (const UsageError& e) {
    // For a named file the message starts with its path, so a user who gives several lists can
    // tell which one is at fault.
    EXPECT_EQ(std::string(e.what()), (dir.path() / "list.txt").string() +
                                         ": line 1 of the link list is longer than 4096 bytes: "
                                         "it is no link");
  }
}

TEST(ConsoleUserInterface, AsksOnTheTerminalAndPrintsOneLinePerProgressStep) {
  test::FakeClock clock;
  std::istringstream in("بله\nnope\n");
  std::ostringstream out;
  std::ostringstream err;
  ConsoleUserInterface ui(clock, in, out, err, std::nullopt);
  // The Persian word for yes is accepted. Any other line tried here, and the end of the input,
  // count as no, so a closed input can't approve anything.
  EXPECT_TRUE(ui.ask_yes_no("فیلم تکراری", "?"));
  EXPECT_FALSE(ui.ask_yes_no("فیلم تکراری", "?"));
  EXPECT_FALSE(ui.ask_yes_no("فیلم تکراری", "?"));  // end of input
  ui.progress_bar().configure(2, std::nullopt);
  // With a maximum of 2, only reaching 1 and then 2 prints a line. Zero, the halves and the
  // repeated 1.0 print nothing.
  for (double value : {0.0, 0.5, 1.0, 1.0, 1.5, 2.0}) {
    ui.progress_bar().set(value);
  }
  EXPECT_EQ(out.str(), "پیشرفت: 1/2\nپیشرفت: 2/2\n");
  ui.show_error("خطا", "متن");
  EXPECT_NE(err.str().find("[error] خطا\nمتن\n"), std::string::npos);
}

}  // namespace
}  // namespace reelnest::cli
