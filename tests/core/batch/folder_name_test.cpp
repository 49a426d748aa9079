/*
 * Checks how title and season folder names are built from a title record and a mode, and that such
 * names become folders directly inside a target directory. Ratings are tested first, because their
 * one-decimal text is part of each title folder name. The naming tests compare whole strings, so
 * spacing, brackets and label text all count. The last test feeds ordinary and hostile names
 * through the path chooser and creates each folder on disk before asking for the next path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/rating_text.h"
#include "core/base/utf8_path.h"
#include "core/batch/title_folder_name.h"
#include "core/batch/unique_folder_path.h"
#include "core/store/json_text.h"
#include "support/fake_http_server.h"
#include "support/temp_dir.h"
#include "support/test_app.h"

namespace reelnest::batch {
namespace {

namespace fs = std::filesystem;
using store::Json;

// Creates the folder a build would create for `name` and returns it.
fs::path create_title_folder(const fs::path& target, const std::string& name) {
  const fs::path folder = get_unique_folder_path(target, name);
  // No error is raised when the folder already exists, so a path handed out twice shows up only in
  // the caller's folder count.
  fs::create_directories(folder);
  return folder;
}

// 0.05 is stored just above its tie and gives 0.1, while 9.95 is stored just below and gives 9.9.
// A negative value that rounds to zero keeps its sign.
TEST(Rating, OneDecimalCorrectlyRoundedFromTheStoredValue) {
  // Parsed from JSON text as a title record is; 7.85 and 8.35 are stored just below the tie,
  // 8.25 and 0.25 are exact ties and round to even.
  const std::pair<const char*, const char*> cases[] = {
      {"7.85", "7.8"}, {"0", "0.0"},    {"0.0", "0.0"},   {"8.25", "8.2"},  {"8.35", "8.3"},
      {"0.05", "0.1"}, {"9.95", "9.9"}, {"9.96", "10.0"}, {"0.25", "0.2"},  {"2.675", "2.7"},
      {"8", "8.0"},    {"10", "10.0"},  {"8.369", "8.4"}, {"7.345", "7.3"}, {"-0.04", "-0.0"},
  };
  for (const auto& [stored, shown] : cases) {
    EXPECT_EQ(base::format_rating(store::parse_json(stored).get<double>()), shown) << stored;
  }
}

TEST(TitleFolderName, MadeFromTheTitleRecord) {
  EXPECT_EQ(title_folder_name(test::fixture_json("batch/inception.json"), "sub"),
            "Inception - تلقین (2010) ⭐8.4 - [اکشن, علمی‌تخیلی, "
            "ماجراجویی] "
            "- "
            "زیرنویس");
  EXPECT_EQ(title_folder_name(test::fixture_json("batch/breaking_bad.json"), "dub"),
            "Breaking Bad - بریکینگ بد (2008) ⭐8.9 - [درام, جنایی] - دوبله");
}

// Separators and brackets stay when a fact is absent: without title_fa two spaces remain before
// the parentheses, and a missing rating reads 0.0.
TEST(TitleFolderName, MissingFactsLeaveTheirPlacesEmpty) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"title_en": "Unknown", "title_fa": "Unknown", "genres": [], "release_year": "",
           "rating": 0})",
       "Unknown - Unknown () ⭐0.0 - [] - زیرنویس"},
      {R"({"title_en": "X"})", "X -  () ⭐0.0 - [] - زیرنویس"},
      {R"({"title_en": "X", "title_fa": "ایکس", "rating": 7.85, "genres": ["Reality"],
           "release_year": "1999"})",
       "X - ایکس (1999) ⭐7.8 - [Reality] - زیرنویس"},
  };
  for (const auto& [record, name] : cases) {
    EXPECT_EQ(title_folder_name(store::parse_json(record), "sub"), name) << record;
  }
}

// The colon is dropped without a replacement, in both titles; the space after it remains.
TEST(TitleFolderName, ForbiddenCharactersLeaveTheWholeName) {
  const Json record = store::parse_json(
      R"({"title_en": "Mission: Impossible - Dead Reckoning Part One", "title_fa": "ماموریت: غیرممکن",
          "genres": ["اکشن", "هیجانی"], "release_year": "2023", "rating": 7.5})");
  EXPECT_EQ(title_folder_name(record, "dub"),
            "Mission Impossible - Dead Reckoning Part One - ماموریت غیرممکن (2023) ⭐7.5 - "
            "[اکشن, هیجانی] - دوبله");
}

// Two digits are a minimum, so season 100 gives S100. The mode is matched by exact case: "DUB"
// gets no label, but the spaces around it stay.
TEST(SeasonFolderName, TitleLabelAndTwoDigitSeason) {
  const std::tuple<std::string_view, std::string_view, int, std::string_view> cases[] = {
      {"Breaking Bad", "sub", 1, "Breaking Bad Sub S01"},
      {"Breaking Bad", "dub", 10, "Breaking Bad Dub S10"},
      {"The Simpsons", "sub", 100, "The Simpsons Sub S100"},
      {"Breaking Bad", "DUB", 3, "Breaking Bad  S03"},
      {"Star Trek: Discovery", "dub", 2, "Star Trek Discovery Dub S02"},
  };
  for (const auto& [title, mode, season, name] : cases) {
    EXPECT_EQ(season_folder_name(title, mode, season), name) << name;
  }
}

TEST(TitleFolderName, NamesAreRealFoldersInsideTheTarget) {
  test::TempDir target;
  std::vector<std::string> names = {
      title_folder_name(test::fixture_json("batch/inception.json"), "sub"),
      title_folder_name(test::fixture_json("batch/breaking_bad.json"), "dub"),
      season_folder_name("Breaking Bad", "sub", 1),
  };
  for (const char* hostile :
       {"../../outside", "..", ".", "a/../../b", "C:\\Windows\\x", "<>:\"/\\|?*", ""}) {
    Json record = test::fixture_json("batch/inception.json");
    record["title_en"] = hostile;
    record["title_fa"] = hostile;
    names.push_back(title_folder_name(record, "sub"));
    names.push_back(season_folder_name(hostile, "sub", 1));
  }
  Json with_nul = test::fixture_json("batch/inception.json");
  // The explicit length keeps the NUL in the string; without it the literal would end after the
  // two dots.
  with_nul["title_en"] = std::string("..\0", 3);
  names.push_back(title_folder_name(with_nul, "sub"));

  for (const std::string& name : names) {
    const fs::path folder = create_title_folder(target.path(), name);
    // An equal parent rules out both climbing out of the target and nesting below it.
    EXPECT_EQ(folder.parent_path(), target.path()) << name;
    EXPECT_TRUE(fs::is_directory(folder)) << name;
  }
  std::size_t listed = 0;
  for (const auto& entry : fs::directory_iterator(target.path())) {
    EXPECT_TRUE(entry.is_directory());
    ++listed;
  }
  // The listing is not recursive, so equality means each of the 18 names got its own folder, even
  // where cleaned names coincide.
  EXPECT_EQ(listed, names.size());
  EXPECT_TRUE(fs::is_directory(
      target.path() /
      base::path_from_utf8(
          "Inception - تلقین (2010) ⭐8.4 - [اکشن, علمی‌تخیلی, "
          "ماجراجویی] - زیرنویس")));
}

}  // namespace
}  // namespace reelnest::batch
