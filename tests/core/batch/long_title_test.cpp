/*
 * Builds a film and a series whose titles are too long for a folder name, against a fake TMDB, and
 * checks the result on disk. give_long_titles changes the served records before a run,
 * build_long_titles runs the batch, and expect_complete_title and everything_below then inspect
 * what was written. The three tests differ in the space allowed: the fixture's own path limit, a
 * limit of 259 with a 100-byte destination, and the same limit with 180 bytes, where the build
 * must fail and leave no folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch_run_fixture.h"
#include "core/base/name_fitting.h"
#include "core/base/utf8_path.h"
#include "core/store/atomic_file.h"
#include "core/store/json_text.h"

namespace reelnest::batch {
namespace {

namespace fs = std::filesystem;
using test_support::BatchRunFixture;
using test_support::imdb_link;

// 60 characters of English and 80 of Persian (with ZWNJs and hamza marks), with four Persian
// genres: the folder name would be about 330 bytes.
const std::string LONG_EN = "The Extraordinary and Perilous Voyage of a Midnight Lanterns";
const std::string LONG_FA =
    "سفر خارق‌العاده و پرمخاطرهٔ فانوس نیمه‌شب "
    "به سرزمین‌های دوردست و ناشناختهٔ شمالی";

// The fake TMDB answers with the long titles and four genres for one film or series.
void give_long_titles(BatchRunFixture& f, const std::string& imdb_code,
                      const std::string& media_type, int id) {
  // Starts from the recorded details and replaces just the fields under test, so the rest of the
  // answer stays as the fixture has it. The routes must be in place before the run that asks for
  // them.
  const fs::path fixtures = fs::path(REELNEST_FIXTURES_DIR) / "tmdb" / imdb_code;
  const char* title_key = media_type == "movie" ? "title" : "name";
  for (const std::string language : {"fa", "en"}) {
    store::Json details =
        store::parse_json(store::read_whole_file(fixtures / ("details_" + language + ".json")));
    details[title_key] = language == "fa" ? LONG_FA : LONG_EN;
    details["genres"] = store::parse_json(
        language == "fa"
            ? R"([{"id": 28, "name": "اکشن"}, {"id": 878, "name": "علمی‌تخیلی"},
                 {"id": 12, "name": "ماجراجویی"}, {"id": 53, "name": "هیجانی"}])"
            : R"([{"id": 28, "name": "Action"}, {"id": 878, "name": "Science Fiction"},
                 {"id": 12, "name": "Adventure"}, {"id": 53, "name": "Thriller"}])");
    if (media_type == "tv") {
      // Matches the S01 to S03 folders that expect_complete_title looks for.
      details["number_of_seasons"] = 3;
    }
    test::FakeRoute route;
    route.body = details.dump();
    // Both languages share one path, so the query is what tells the two routes apart.
    f.tmdb.server().serve(test::FakeTmdb::title_path(media_type, id), route,
                          {{"language", language}});
  }
}

// Every file and folder below `folder`.
std::vector<fs::path> everything_below(const fs::path& folder) {
  std::vector<fs::path> found;
#ifdef _WIN32
  // Without the long-path prefix Windows lists no folder whose path passes 259 characters.
  const fs::path walked = L"\\\\?\\" + fs::absolute(folder).make_preferred().wstring();
#else
  const fs::path& walked = folder;
#endif
  for (const auto& entry : fs::recursive_directory_iterator(walked)) {
#ifdef _WIN32
    // The prefix is four characters long and would otherwise count against the 259 that a test
    // allows.
    found.push_back(entry.path().wstring().substr(4));  // the paths as the program names them
#else
    found.push_back(entry.path());
#endif
  }
  return found;
}

// The one name in `folder` that starts with `prefix` and ends with `suffix`.
std::string name_in(const fs::path& folder, const std::string& prefix, const std::string& suffix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = base::utf8_of(entry.path().filename());
    if (name.starts_with(prefix) && name.ends_with(suffix)) {
      names.push_back(name);
    }
  }
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to return
  // one. With no match the caller gets an empty name, with several the first one listed.
  EXPECT_EQ(names.size(), 1u) << prefix << "…" << suffix;
  return names.empty() ? std::string() : names.front();
}

// The film and the series with the long titles, built in `f`'s target folder.
void build_long_titles(BatchRunFixture& f) {
  give_long_titles(f, test_support::MATRIX, "movie", 603);
  give_long_titles(f, test_support::BREAKING_BAD, "tv", 1396);
  const BatchOutcome outcome =
      f.run({imdb_link(test_support::MATRIX), imdb_link(test_support::BREAKING_BAD)});
  EXPECT_EQ(outcome.built, 2);
  EXPECT_EQ(outcome.failed, 0);
}

void expect_complete_title(const fs::path& folder, bool series) {
  SCOPED_TRACE(base::utf8_of(folder));
  // These 20 bytes are ASCII, so cutting by bytes splits no character: "The Extraordinary an". A
  // shortened name must keep at least this much.
  const std::string en_start = LONG_EN.substr(0, 20);
  // The composite picture ends in "_1.jpg" too, but its name starts with "composite_", so the
  // prefix leaves a single match.
  const std::string poster = name_in(folder, en_start, "_1.jpg");
  EXPECT_GT(fs::file_size(folder / base::path_from_utf8(poster)), 0u);
  EXPECT_GT(fs::file_size(folder / base::path_from_utf8("composite_" + poster)), 0u);
  EXPECT_TRUE(fs::exists(folder / "foldericon.ico"));
  EXPECT_TRUE(fs::exists(folder / "desktop.ini"));
  EXPECT_EQ(test::read_text(folder / ".imdb_id").substr(0, 2), "tt");
  const std::string shortcut = name_in(folder, "سفر خارق‌العاده", " - تیزر.url");
  EXPECT_EQ(test::read_text(folder / base::path_from_utf8(shortcut)).rfind("[InternetShortcut]", 0),
            0u);
  if (series) {
    for (const char* season : {" Sub S01", " Sub S02", " Sub S03"}) {
      const fs::path season_folder =
          folder / base::path_from_utf8(name_in(folder, en_start, season));
      EXPECT_TRUE(fs::exists(season_folder / "foldericon.jpg"));
      EXPECT_TRUE(fs::exists(season_folder / "foldericon.ico"));
    }
  }
}

TEST(LongTitle, AFilmAndASeriesBuildCompletelyWithEveryNameWithinTheLimits) {
  BatchRunFixture f;
  build_long_titles(f);
  const std::vector<std::string> folders = f.folder_names();
  ASSERT_EQ(folders.size(), 2u);
  for (const std::string& name : folders) {
    // Staying 8 bytes under the full limit leaves space for a number such as " (2)", 4 bytes, when
    // the name is already taken.
    EXPECT_LE(name.size(), base::MAX_NAME_BYTES - 8) << name;
    EXPECT_TRUE(name.starts_with(LONG_EN.substr(0, 20))) << name;
    EXPECT_TRUE(name.ends_with(
        " - [اکشن, علمی‌تخیلی, ماجراجویی, هیجانی] - زیرنویس"))
        << name;
  }
  for (const std::string& name : folders) {
    // The year in the name tells the series from the film, and so decides whether season folders
    // are expected.
    expect_complete_title(f.target / base::path_from_utf8(name),
                          name.find("(2008)") != std::string::npos);
  }
  for (const fs::path& path : everything_below(f.target)) {
    const std::string name = base::utf8_of(path.filename());
    // Bytes and UTF-16 units are checked apart because they differ: a Persian letter is two bytes
    // in UTF-8 but one unit, so 100 of them are 200 bytes and 100 units.
    EXPECT_LE(name.size(), base::MAX_NAME_BYTES) << name;
    EXPECT_LE(base::utf16_length(name), base::MAX_NAME_UTF16) << name;
  }
}

TEST(LongTitle, UnderTheWindowsPathLimitEveryPathStaysWithinIt) {
  BatchRunFixture f;
  // A destination of 100 characters leaves 158 for the title folder and what it holds.
  f.target = f.target / std::string(100 - base::utf8_of(f.target).size() - 1, 'd');
  fs::create_directories(f.target);
  f.request.save_path = base::utf8_of(f.target);
  f.path_limit = 259;
  build_long_titles(f);
  ASSERT_EQ(f.folder_names().size(), 2u);
  for (const std::string& name : f.folder_names()) {
    expect_complete_title(f.target / base::path_from_utf8(name),
                          name.find("(2008)") != std::string::npos);
  }
  for (const fs::path& path : everything_below(f.target)) {
    EXPECT_LE(base::utf16_length(base::utf8_of(fs::absolute(path))), 259u) << base::utf8_of(path);
  }
}

TEST(LongTitle, ADestinationThatLeavesNoRoomFailsWithAPersianError) {
  BatchRunFixture f;
  // 180 characters leave 78 for the title folder and its contents: too little for the facts.
  f.target = f.target / std::string(180 - base::utf8_of(f.target).size() - 1, 'd');
  fs::create_directories(f.target);
  f.request.save_path = base::utf8_of(f.target);
  f.path_limit = 259;
  give_long_titles(f, test_support::MATRIX, "movie", 603);
  const BatchOutcome outcome = f.run({imdb_link(test_support::MATRIX)});
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_TRUE(f.folder_names().empty());
  bool shown = false;
  for (const test::UiCall& call : f.ui.calls()) {
    const std::string text = call.title + "\n" + call.text;
    // A single error call has to hold the limit, the destination and the Persian word for path;
    // pieces spread over several calls do not count.
    shown = shown || (call.kind == "error" && text.find("259") != std::string::npos &&
                      text.find(base::utf8_of(f.target)) != std::string::npos &&
                      text.find("مسیر") != std::string::npos);
  }
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace reelnest::batch
