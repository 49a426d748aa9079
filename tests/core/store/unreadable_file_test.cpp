/*
 * Moves unreadable files out of the way and checks the names they get, their content, and what the
 * log and the user are told. The first test crowds the folder with names already taken in the same
 * second; the second asks for a file that does not exist. A successful move answers with the new
 * path and leaves a notice, a failed one answers nothing and is logged.
 */
#include "core/store/unreadable_file.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/test_app.h"

namespace reelnest::store {
namespace {

namespace fs = std::filesystem;

// The time in the name is the test clock's, which stands still here, so each move below wants this
// same name.
constexpr const char* ASIDE = "film_history.json.unreadable-20260314-150926";

TEST(UnreadableFile, ManySetAsideThisSecondTheNextGetsAFreeNameAtOnceAndReplacesNone) {
  test::TestApp app;
  const fs::path folder = app.app_data_dir();
  // What earlier versions left: the plain name and a run of numbered ones. A search through
  // them would answer "-2002"; nothing of them may be replaced.
  test::write_text(folder / ASIDE, "older");
  for (int n = 2; n <= 2001; ++n) {
    test::write_text(folder / (std::string(ASIDE) + "-" + std::to_string(n)), "older");
  }
  const fs::path file = folder / "film_history.json";
  std::vector<fs::path> names;
  for (int i = 0; i < 20; ++i) {
    // Each round has its own content, so a file that was replaced or mixed up would show when it
    // is read back.
    test::write_text(file, "broken " + std::to_string(i));
    const std::optional<fs::path> aside = set_aside_unreadable_file(app.context(), file);
    ASSERT_TRUE(aside);
    // Nine digits after the name: a further number counted up from the old ones, with only four,
    // would not match.
    EXPECT_TRUE(
        std::regex_match(aside->filename().string(), std::regex(std::string(ASIDE) + "-[0-9]{9}")))
        << *aside;
    EXPECT_EQ(test::read_text(*aside), "broken " + std::to_string(i));
    EXPECT_FALSE(fs::exists(file));
    names.push_back(*aside);
  }
  // A set drops duplicates, so 20 entries mean that no name was given twice.
  EXPECT_EQ(std::set<fs::path>(names.begin(), names.end()).size(), 20u) << "each its own";
  EXPECT_EQ(test::read_text(folder / ASIDE), "older");
  EXPECT_EQ(test::read_text(folder / (std::string(ASIDE) + "-2001")), "older");
  const std::vector<std::string> notices = app.take_notices();
  ASSERT_EQ(notices.size(), 20u);
  EXPECT_EQ(notices[0], "فایل film_history.json خوانا نبود و با نام " +
                            names[0].filename().string() + " کنار گذاشته شد.");
}

TEST(UnreadableFile, AFileThatCannotBeMovedIsLoggedAndAnswersNothing) {
  test::TestApp app;
  // The file was never written, so the move has nothing to take and fails. No notice may follow,
  // as it would name a file that does not exist.
  EXPECT_EQ(set_aside_unreadable_file(app.context(), app.app_data_dir() / "film_history.json"),
            std::nullopt);
  const std::vector<std::string> messages = app.log_messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("فایل film_history.json خوانا نبود و کنار گذاشته نشد: ", 0), 0u)
      << messages[0];
  EXPECT_TRUE(app.take_notices().empty());
}

}  // namespace
}  // namespace reelnest::store
