/*
 * Starts StartupServices on a temporary data directory and checks what it reads, creates and
 * leaves behind. Its constructor makes the folder, opens the log, resolves the settings and folds
 * journals left by an earlier run; its destruction folds the journal once more. Several tests
 * therefore put each run in a block of its own and look at the files after the block has ended.
 * Files that a start should find are written before the object is constructed.
 */
#include "core/app/startup_services.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/base/utf8_path.h"
#include "core/store/data_store.h"
#include "support/environment_variable.h"
#include "support/temp_dir.h"
#include "support/test_app.h"

namespace reelnest::app {
namespace {

// Hides the machine's variables from the settings and the log level. The data directory does not
// go through this lookup, so the fixture still has to set APPDATA in the process environment.
std::optional<std::string> no_environment(const char*) {
  return std::nullopt;
}

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    test::set_environment_variable("APPDATA", base::utf8_of(appdata_.path()));
  }
  void TearDown() override { test::unset_environment_variable("APPDATA"); }
  // As a member, the folder exists before SetUp names it and is destroyed only after TearDown.
  test::TempDir appdata_;
};

TEST_F(Startup, FirstStartCreatesTheDirectoryAndLogAndLaterStartsAppend) {
  {
    StartupServices first(no_environment);
    first.context().log.info("first");
    EXPECT_EQ(first.context().paths.app_data_dir, appdata_.path() / ".cinefold");
  }
  const auto log = appdata_.path() / ".cinefold" / "cinefold.log";
  // An assertion that ends the test here, because everything below needs the log file.
  ASSERT_TRUE(std::filesystem::is_regular_file(log));
  {
    StartupServices second(no_environment);
    second.context().log.info("second");
  }
  const std::string text = test::read_text(log);
  // Finding the first run's line after the second run shows that the log was appended to and not
  // truncated.
  EXPECT_NE(text.find(" - INFO - first\n"), std::string::npos);
  EXPECT_NE(text.find(" - INFO - second\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(appdata_.path() / ".cinefold" / "user_settings.json"))
      << "nothing is written back at start-up";
}

// What a run cut short left in the journals is in the documents' own files once the program
// has started again, where an older version reads it; the program's end writes what it added.
TEST_F(Startup, TheJournalsAreFoldedAtTheStartAndAtTheEnd) {
  const auto folder = appdata_.path() / ".cinefold";
  const auto history_file = folder / "film_history.json";
  {
    StartupServices cut(no_environment);
    cut.context().store->history().add("الف", "A", "tt1");
    // The journal has to be copied while `cut` is still alive, since its destruction folds the
    // journal into the history file and removes it.
    test::write_text(folder / "history.bak", test::read_text(folder / "film_history.journal"));
  }
  // What a cut before the program's end leaves: the journal, and no history file.
  std::filesystem::remove(history_file);
  // Together with the removal above this restores the state of a cut run: the entry is in the
  // journal alone.
  std::filesystem::rename(folder / "history.bak", folder / "film_history.journal");
  {
    StartupServices next(no_environment);
    // The folding is done by the time the constructor returns, before anything uses the store.
    EXPECT_FALSE(std::filesystem::exists(folder / "film_history.journal"));
    EXPECT_EQ(store::parse_json(test::read_text(history_file)).size(), 1u);
    next.context().store->history().add("ب", "B", "tt2");
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "film_history.journal"));
  // One entry was folded at the start and the other when `next` was destroyed.
  EXPECT_EQ(store::parse_json(test::read_text(history_file)).size(), 2u);
}

TEST_F(Startup, TheLogLevelVariableMovesTheThreshold) {
  struct Case {
    const char* level;  // REELNEST_LOG_LEVEL, or none
    bool debug_kept;
    bool info_kept;
    bool warning_kept;
  };
  // An unset variable and the unknown word "verbose" both give the default threshold, INFO. The
  // lower-case "warning" shows that the case of a level's name does not matter.
  for (const Case c : {Case{nullptr, false, true, true}, Case{"DEBUG", true, true, true},
                       Case{"warning", false, false, true}, Case{"ERROR", false, false, false},
                       Case{"verbose", false, true, true}}) {
    const auto log = appdata_.path() / ".cinefold" / "cinefold.log";
    // Each round needs a fresh log, or lines kept by an earlier level would be found again.
    // Removing a file that is not there yet, as in the first round, is no error.
    std::filesystem::remove(log);
    {
      StartupServices services([&c](const char* name) -> std::optional<std::string> {
        // Wrapping the name in a string_view compares the characters; two char pointers would
        // compare addresses.
        if (c.level != nullptr && std::string_view(name) == "REELNEST_LOG_LEVEL") {
          return c.level;
        }
        return std::nullopt;
      });
      services.context().log.debug("d");
      services.context().log.info("i");
      services.context().log.warning("w");
      services.context().log.error("e");
    }
    const std::string text = test::read_text(log);
    const std::string label = c.level != nullptr ? c.level : "unset";
    EXPECT_EQ(text.find(" - DEBUG - d\n") != std::string::npos, c.debug_kept) << label;
    EXPECT_EQ(text.find(" - INFO - i\n") != std::string::npos, c.info_kept) << label;
    EXPECT_EQ(text.find(" - WARNING - w\n") != std::string::npos, c.warning_kept) << label;
    // Errors are kept at every level tried here.
    EXPECT_NE(text.find(" - ERROR - e\n"), std::string::npos) << label;
  }
}

TEST_F(Startup, ReadsTheChannelLinksAndSettingsFromTheUserFile) {
  // The start would make this folder itself, but the settings file has to be in it beforehand.
  std::filesystem::create_directories(appdata_.path() / ".cinefold");
  test::write_text(appdata_.path() / ".cinefold" / "user_settings.json",
                   R"({"show_telegram_link": 0, "telegram_channel_link": "tg:channel",
                       "tmdb_api_key": "0123456789abcdef0123456789abcdef"})");
  StartupServices services(no_environment);
  // The number 0 counts as false, and the WhatsApp entry, which the file leaves out, stays on.
  EXPECT_FALSE(services.state().links.show_telegram_link);
  EXPECT_TRUE(services.state().links.show_whatsapp_link);
  EXPECT_EQ(services.state().links.telegram_channel_link, "tg:channel");
  EXPECT_EQ(services.settings().tmdb_api_key, "0123456789abcdef0123456789abcdef");
  EXPECT_FALSE(services.state().custom_poster_path);
  EXPECT_FALSE(services.state().last_movie_info);
  EXPECT_TRUE(services.state().processed_imdb_ids.empty());
}

TEST_F(Startup, ASettingOutOfItsRangeIsLoggedAndToldAndKeepsTheDefault) {
  std::filesystem::create_directories(appdata_.path() / ".cinefold");
  // 1e-300 is positive but below the lower limit of 1. The other value is in range, so exactly one
  // notice is expected.
  test::write_text(appdata_.path() / ".cinefold" / "user_settings.json",
                   R"({"tmdb_requests_per_second": 1e-300, "prefetch_titles": 4})");
  StartupServices services(no_environment);
  EXPECT_EQ(services.settings().tmdb_requests_per_second, 35);
  const std::string told =
      "مقدار tmdb_requests_per_second در user_settings.json پذیرفته نشد "
      "(عددی از 1 تا 50 لازم است)؛ مقدار پیش‌فرض 35 به کار "
      "رفت.";
  EXPECT_EQ(services.context().notices->take(), std::vector<std::string>{told});
  // The log is read while the services are still alive, so the warning must have reached the file
  // by then.
  const std::string log = test::read_text(appdata_.path() / ".cinefold" / "cinefold.log");
  EXPECT_NE(log.find(" - WARNING - " + told + "\n"), std::string::npos) << log;
}

TEST_F(Startup, StopsWhenTheDirectoryOrTheLogCannotBeMade) {
  test::write_text(appdata_.path() / ".cinefold", "a file in the folder's place");
  EXPECT_ANY_THROW(StartupServices{no_environment});

  std::filesystem::remove(appdata_.path() / ".cinefold");
  // A folder under the log's name keeps the log file from being opened.
  std::filesystem::create_directories(appdata_.path() / ".cinefold" / "cinefold.log");
  EXPECT_THROW(StartupServices{no_environment}, std::runtime_error);
}

}  // namespace
}  // namespace reelnest::app
