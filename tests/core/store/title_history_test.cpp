/*
 * Records titles in the history and checks the list that loads back, the file's text, and what
 * happens to content that cannot be used. A new record goes to the journal and is already seen on
 * loading, while the file itself is written when the journals are folded or a whole list is saved.
 * Dates come from the test application's clock, which moves only when a test advances it, so they
 * can be compared exactly. Failures are looked for in the log, since recording and saving do not
 * throw them.
 */
#include "core/store/title_history.h"

#include <gtest/gtest.h>

#include "core/store/data_store.h"
#include "support/test_app.h"

namespace reelnest::store {
namespace {

class TitleHistory : public ::testing::Test {
 protected:
  const std::filesystem::path& file() const { return app_.context().paths.history_file; }
  test::TestApp app_;
};

TEST_F(TitleHistory, RecordsNewestFirstInTheFileLayout) {
  save_to_history(app_.context(), "رستگاری در شاوشنک", "The Shawshank Redemption", "tt0111161",
                  "1994");
  // 61 seconds carry into the minute: 15:09:26 becomes 15:10:27.
  app_.clock().advance(std::chrono::seconds(61));
  // The year is left out here and is written as null; a year given as "" stays an empty string, as
  // the next test shows.
  save_to_history(app_.context(), "", "Unknown", "tt0000001");
  // Recorded in the history's journal; the file is written whole when the journal is folded.
  EXPECT_FALSE(std::filesystem::exists(file()));
  EXPECT_EQ(load_history(app_.context()).size(), 2u);
  // Folding writes the journal's records into the file, which is why the text can be read only
  // after this.
  app_.context().store->fold_journals();
  EXPECT_EQ(test::read_text(file()),
            "[\n"
            "  {\n"
            "    \"title_fa\": \"\",\n"
            "    \"title_en\": \"Unknown\",\n"
            "    \"imdb_code\": \"tt0000001\",\n"
            "    \"year\": null,\n"
            "    \"date\": \"2026-03-14 15:10:27\"\n"
            "  },\n"
            "  {\n"
            "    \"title_fa\": \"رستگاری در شاوشنک\",\n"
            "    \"title_en\": \"The Shawshank Redemption\",\n"
            "    \"imdb_code\": \"tt0111161\",\n"
            "    \"year\": \"1994\",\n"
            "    \"date\": \"2026-03-14 15:09:26\"\n"
            "  }\n"
            "]");
}

TEST_F(TitleHistory, ATitleBuiltAgainMovesToTheTopWithItsNewDetails) {
  save_to_history(app_.context(), "الف", "A", "tt1", "2001");
  save_to_history(app_.context(), "ب", "B", "tt2", "2002");
  app_.clock().advance(std::chrono::hours(1));
  // The same code as the first record, so that entry is replaced and not added: the list stays at
  // two. The empty year overwrites "2001", so nothing of the old entry is carried over.
  save_to_history(app_.context(), "الف ۲", "A2", "tt1", "");
  const Json history = load_history(app_.context());
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0]["imdb_code"], "tt1");
  EXPECT_EQ(history[0]["title_fa"], "الف ۲");
  EXPECT_EQ(history[0]["year"], "");
  EXPECT_EQ(history[0]["date"], "2026-03-14 16:09:26");
  EXPECT_EQ(history[1]["imdb_code"], "tt2");
}

TEST_F(TitleHistory, KeepsTheHundredNewestTitles) {
  // One more than the list holds: tt1, the oldest, falls off the end, which leaves tt101 down to
  // tt2.
  for (int i = 1; i <= 101; ++i) {
    save_to_history(app_.context(), "فیلم", "Film", "tt" + std::to_string(i), "2000");
  }
  const Json history = load_history(app_.context());
  ASSERT_EQ(history.size(), 100u);
  EXPECT_EQ(history.front()["imdb_code"], "tt101");
  EXPECT_EQ(history.back()["imdb_code"], "tt2");
}

TEST_F(TitleHistory, AnUnreadableFileIsSetAsideBeforeTheNextRecordStartsANewOne) {
  // Broken JSON as well as sound JSON of the wrong kind: an object and a number are no list, and
  // are set aside in the same way.
  const char* contents[] = {"", "[{\"title_fa\": ", "not json", "{\"a\": 1}", "7"};
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    // A new application for each content. The name of the file set aside is built from the clock's
    // time, so in a shared folder the second round would find the plain name taken.
    test::TestApp app;
    const auto& history_file = app.context().paths.history_file;
    test::write_text(history_file, content);
    save_to_history(app.context(), "الف", "A", "tt1", "2001");
    // The new list holds the new record alone; nothing is saved from the unreadable content.
    EXPECT_EQ(load_history(app.context()).size(), 1u);
    const auto aside = history_file.parent_path() /
                       (history_file.filename().string() + ".unreadable-20260314-150926");
    EXPECT_EQ(test::read_text(aside), content);
    const auto messages = app.log_messages();
    ASSERT_EQ(messages.size(), 2u);
    // rfind with position 0 looks only at the start, so this asks whether the message begins with
    // the text; the reason after it is left open.
    EXPECT_EQ(messages[0].rfind("خطا در بارگذاری تاریخچه: ", 0), 0u) << messages[0];
    EXPECT_EQ(app.take_notices(), std::vector<std::string>{"فایل film_history.json خوانا نبود و "
                                                           "با نام film_history.json.unreadable-"
                                                           "20260314-150926 کنار گذاشته شد."});
  }
}

// Here the file is a list, but some of its entries are not objects. It is neither set aside nor
// changed: the record is given up and the failure logged, one message for each of the two
// contents.
TEST_F(TitleHistory, RecordingIntoContentThatIsNotAListOfEntriesLeavesTheFile) {
  for (const char* content : {"[1, 2]", "[{\"imdb_code\": \"tt9\"}, null]"}) {
    test::write_text(file(), content);
    save_to_history(app_.context(), "الف", "A", "tt1", "2001");
    EXPECT_EQ(test::read_text(file()), content);
  }
  const auto messages = app_.log_messages();
  ASSERT_EQ(messages.size(), 2u);
  for (const auto& message : messages) {
    EXPECT_EQ(message.rfind("خطا در ذخیره تاریخچه: ", 0), 0u) << message;
  }
}

TEST_F(TitleHistory, EntriesWithoutACodeOrWithOtherMembersSurvive) {
  test::write_text(file(), R"([{"title_fa": "قدیمی"}, {"imdb_code": "tt2", "note": [1]}])");
  // Neither entry has the code tt1, one because it has no code at all, so both move down one place
  // with their members untouched.
  save_to_history(app_.context(), "الف", "A", "tt1");
  const Json history = load_history(app_.context());
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[1], Json::parse(R"({"title_fa": "قدیمی"})"));
  EXPECT_EQ(history[2], Json::parse(R"({"imdb_code": "tt2", "note": [1]})"));
}

TEST_F(TitleHistory, SavingAnEmptyListAndFailedWritesNeverThrow) {
  save_history(app_.context(), Json::array());
  EXPECT_EQ(test::read_text(file()), "[]");

  std::filesystem::remove(file());
  // A folder under the file's name makes the write fail without any need to change permissions.
  std::filesystem::create_directory(file());
  EXPECT_NO_THROW(save_history(app_.context(), Json::array()));
  EXPECT_NO_THROW(save_to_history(app_.context(), "الف", "A", "tt1"));
  const auto messages = app_.log_messages();
  // Asserted first, because back() on an empty list is undefined.
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().rfind("خطا در ", 0), 0u) << messages.back();
}

}  // namespace
}  // namespace reelnest::store
