/*
 * Checks the on-disk cache of title records, in which each key has its own JSON file holding a
 * timestamp and the data. Reading judges an entry by the timestamp inside the file, while the
 * sweep goes by the file's modification time; both measure against the application's clock, which
 * the tests can move. setup_cache has to run before anything can be saved. Failures to read or
 * save end in a log line, but a failure to create the folder is thrown.
 */
#include "core/metadata/metadata_cache.h"

#include <gtest/gtest.h>

#include "support/file_time.h"
#include "support/test_app.h"

namespace reelnest::metadata {
namespace {

using std::chrono::hours;
using std::chrono::microseconds;
using store::Json;

// Persian text, a fraction and a nested list show that values survive the round trip unchanged.
const Json RECORD = Json::parse(R"({"title_en": "Inception", "title_fa": "تلقین",
                                     "rating": 8.4, "genres": ["اکشن", "علمی‌تخیلی"]})");

class MetadataCache : public ::testing::Test {
 protected:
  void SetUp() override { setup_cache(app_.context()); }
  std::filesystem::path path_of(std::string_view key) const {
    return get_cache_path(app_.context(), key);
  }
  // The age counts back from the test clock and not from the real time, then is converted to the
  // clock that file times use.
  void set_age(const std::filesystem::path& file, std::chrono::system_clock::duration age) {
    const auto when = app_.clock().now() - age;
    test::set_modification_time(file, std::chrono::file_clock::from_sys(when));
  }
  test::TestApp app_;
};

TEST_F(MetadataCache, NamesFilesByTheMd5OfTheKey) {
  EXPECT_EQ(path_of("movie_info_tt1375666"),
            app_.context().paths.cache_dir / "2d4c503e0761593630d1d245b3301cad.json");
  EXPECT_EQ(path_of(""), app_.context().paths.cache_dir / "d41d8cd98f00b204e9800998ecf8427e.json");
  EXPECT_NE(path_of("movie_info_tt1"), path_of("movie_info_tt2"));
}

TEST_F(MetadataCache, WritesOneLineAndReadsItBack) {
  save_to_cache(app_.context(), "movie_info_tt1375666", RECORD);
  // The exact text is compared, which fixes the key order, the spacing and the Persian letters
  // written unescaped. The timestamp is the test clock's starting time.
  EXPECT_EQ(
      test::read_text(path_of("movie_info_tt1375666")),
      R"({"timestamp": "2026-03-14T15:09:26.535897", "data": {"title_en": "Inception", )"
      R"("title_fa": "تلقین", "rating": 8.4, "genres": ["اکشن", "علمی‌تخیلی"]}})");
  EXPECT_EQ(get_from_cache(app_.context(), "movie_info_tt1375666"), RECORD);
  EXPECT_EQ(get_from_cache(app_.context(), "movie_info_tt0000000"), std::nullopt);
  // A key that was never saved is an ordinary miss and is not logged.
  EXPECT_TRUE(app_.log_lines().empty());
}

TEST_F(MetadataCache, AnEntryExactlyADayOldIsFreshAndAnOlderOneIsDeleted) {
  save_to_cache(app_.context(), "k", RECORD);
  // The limit of 24 hours is inclusive: one microsecond later the same entry is a miss, and
  // reading it removes its file.
  app_.clock().advance(hours(24));
  EXPECT_EQ(get_from_cache(app_.context(), "k"), RECORD);
  app_.clock().advance(microseconds(1));
  EXPECT_EQ(get_from_cache(app_.context(), "k"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(path_of("k")));
  EXPECT_TRUE(app_.log_lines().empty());
}

TEST_F(MetadataCache, ReadsBothTimestampFormsAndFutureStamps) {
  const std::pair<const char*, bool> cases[] = {
      {"2026-03-13T15:09:27", true},          // without the fraction, just within a day
      {"2026-03-13T15:09:26.535897", true},   // exactly a day
      {"2026-03-13T15:09:26.535896", false},  // a microsecond more
      {"2027-01-01T00:00:00", true},          // in the future
  };
  // The clock stands at 2026-03-14T15:09:26.535897, so the first stamp is 23:59:59.535897 old.
  // Each round writes the file anew, as reading a stale entry deletes it.
  for (const auto& [stamp, fresh] : cases) {
    test::write_text(path_of("k"),
                     std::string(R"({"timestamp": ")") + stamp + R"(", "data": [1]})");
    EXPECT_EQ(get_from_cache(app_.context(), "k").has_value(), fresh) << stamp;
  }
}

TEST_F(MetadataCache, UnreadableEntriesAreMissesWithOneErrorLineAndStay) {
  const char* contents[] = {
      "",
      "{\"timestamp\": ",
      "[1, 2]",
      R"({"data": 1})",
      R"({"timestamp": "2026-03-14T15:00:00"})",
      R"({"timestamp": "yesterday", "data": 1})",
      R"({"timestamp": 5, "data": 1})",
  };
  // The contents fail at different stages: no complete JSON, not an object, a missing field, or a
  // timestamp that is no date text.
  for (const char* content : contents) {
    test::write_text(path_of("k"), content);
    EXPECT_EQ(get_from_cache(app_.context(), "k"), std::nullopt) << content;
    EXPECT_TRUE(std::filesystem::exists(path_of("k"))) << content;
  }
  const auto messages = app_.log_messages();
  ASSERT_EQ(messages.size(), std::size(contents));
  for (const auto& message : messages) {
    EXPECT_EQ(message.rfind("خطا در خواندن کش: ", 0), 0u) << message;
  }
  // The last unreadable file is still in place here; saving replaces it, so a damaged entry does
  // not block its key.
  save_to_cache(app_.context(), "k", RECORD);
  EXPECT_EQ(get_from_cache(app_.context(), "k"), RECORD);
}

TEST_F(MetadataCache, SavingWithoutTheFolderLogsAndCreatesNothing) {
  std::filesystem::remove_all(app_.context().paths.cache_dir);
  save_to_cache(app_.context(), "k", RECORD);
  // Saving must not bring the folder back; creating it is left to setup_cache.
  EXPECT_FALSE(std::filesystem::exists(app_.context().paths.cache_dir));
  const auto messages = app_.log_messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("خطا در ذخیره کش: ", 0), 0u) << messages[0];
}

TEST_F(MetadataCache, TheSweepDeletesEveryOldRegularFileAndLeavesFolders) {
  const auto dir = app_.context().paths.cache_dir;
  test::write_text(dir / "old.json", "{}");
  test::write_text(dir / "old.txt", "anything");
  test::write_text(dir / "day.json", "{}");
  test::write_text(dir / "new.json", "{}");
  std::filesystem::create_directory(dir / "folder");
  set_age(dir / "old.json", hours(25));
  set_age(dir / "old.txt", hours(48));
  set_age(dir / "day.json", hours(23));
  // The folder is older than either deleted file, so its age alone would condemn it; it stays
  // because it is not a regular file.
  set_age(dir / "folder", hours(100));

  clear_old_cache(app_.context());

  EXPECT_FALSE(std::filesystem::exists(dir / "old.json"));
  EXPECT_FALSE(std::filesystem::exists(dir / "old.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir / "day.json"));
  EXPECT_TRUE(std::filesystem::exists(dir / "new.json"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
  auto messages = app_.log_messages();
  // The order in which a directory is listed is unspecified, so the messages are sorted before
  // comparing.
  std::sort(messages.begin(), messages.end());
  EXPECT_EQ(messages, (std::vector<std::string>{"فایل کش قدیمی حذف شد: old.json",
                                                "فایل کش قدیمی حذف شد: old.txt"}));
  for (const auto& line : app_.log_lines()) {
    EXPECT_NE(line.find(" - INFO - "), std::string::npos) << line;
  }
}

TEST(MetadataCacheSetup, CreatesTheFolderAndPassesOnAFailureToCreateIt) {
  test::TestApp app;
  // A plain TestApp has no cache folder, which is why the fixture above calls setup_cache itself.
  EXPECT_FALSE(std::filesystem::exists(app.context().paths.cache_dir));
  clear_old_cache(app.context());
  EXPECT_TRUE(app.log_lines().empty()) << "no folder, nothing to sweep";
  setup_cache(app.context());
  EXPECT_TRUE(std::filesystem::is_directory(app.context().paths.cache_dir));

  std::filesystem::remove_all(app.context().paths.cache_dir);
  // A regular file under the folder's name makes creating the directory fail. The folder has to be
  // removed first for the file to take its place.
  test::write_text(app.context().paths.cache_dir, "a file in the folder's place");
  EXPECT_THROW(setup_cache(app.context()), std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace reelnest::metadata
