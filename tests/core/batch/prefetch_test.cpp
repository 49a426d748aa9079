#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

#include "batch_run_fixture.h"
#include "core/base/utf8_path.h"
#include "core/batch/prefetch_queue.h"
#include "core/store/atomic_file.h"
#include "core/store/json_text.h"
#include "support/fake_http_server.h"

namespace reelnest::batch {
namespace {

using namespace std::chrono_literals;
using test_support::BatchRunFixture;
using test_support::imdb_link;

using test_support::BROKEN;

// The image paths a fixture title's records name: its posters and its cast's portraits.
std::vector<std::string> image_paths_of(const std::string& imdb_code) {
  std::vector<std::string> paths;
  const std::filesystem::path dir =
      std::filesystem::path(REELNEST_FIXTURES_DIR) / "tmdb" / imdb_code;
  for (const char* list : {"images_en.json", "images_fa.json"}) {
    const store::Json images = store::parse_json(store::read_whole_file(dir / list));
    for (const store::Json& poster : images.value("posters", store::Json::array())) {
      paths.push_back(poster.at("file_path").get<std::string>());
    }
  }
  const store::Json credits = store::parse_json(store::read_whole_file(dir / "credits.json"));
  for (const store::Json& member : credits.value("cast", store::Json::array())) {
    if (member.contains("profile_path") && member["profile_path"].is_string()) {
      paths.push_back(member["profile_path"].get<std::string>());
    }
  }
  return paths;
}

// When the server received the image requests of a title, in order.
std::vector<std::chrono::steady_clock::time_point> image_requests_of(BatchRunFixture& f,
                                                                     const std::string& imdb_code) {
  const std::vector<std::string> paths = image_paths_of(imdb_code);
  std::vector<std::chrono::steady_clock::time_point> times;
  for (const test::ReceivedRequest& request : f.tmdb.server().requests()) {
    if (request.path.starts_with("/t/p/") &&
        std::any_of(paths.begin(), paths.end(),
                    [&](const std::string& path) { return request.path.ends_with(path); })) {
      times.push_back(request.arrived);
    }
  }
  std::sort(times.begin(), times.end());
  return times;
}

// Every file under the target folder, by its path inside it, with its bytes.
std::map<std::string, std::string> files_under(BatchRunFixture& f) {
  const std::filesystem::path& target = f.target;
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(target)) {
    std::filesystem::path relative = std::filesystem::relative(entry.path(), target);
#ifdef _WIN32
    relative = relative.generic_wstring();  // "/" between its parts, as on Linux
#endif
    const std::string name = base::utf8_of(relative);
    if (!entry.is_regular_file()) {
      files[name] = "<folder>";
      continue;
    }
    // Only the small text files (shell settings, shortcuts) can name the folder.
    const std::string bytes = store::read_whole_file(entry.path());
    files[name] = bytes.size() < 4096 ? f.neutral(bytes) : bytes;
  }
  return files;
}

// What two runs showed, logged and wrote, neutralised by the fixture.
struct VisibleEffects {
  std::vector<int> counts;  // built, skipped, failed of each run
  std::vector<std::string> log;
  std::vector<std::string> ui;  // kind, title and text of each call
  std::vector<double> progress;
  std::map<std::string, std::string> files;
  // The image paths the server was asked for, sorted: work done ahead is done once.
  std::vector<std::string> images;
};

// An earlier run builds a title; the next one meets it again (answered "no"), a title whose
// lookup fails, one whose posters all fail, a series, a repeat, and a title whose images come
// last so that the titles after it are prepared before it is written.
VisibleEffects run_batches(int prefetch_titles) {
  BatchRunFixture f;
  f.settings.prefetch_titles = prefetch_titles;
  test::FakeRoute page;
  page.body = "<html>busy</html>";
  page.content_type = "text/html";
  f.tmdb.server().serve(test::FakeTmdb::find_path(BROKEN), page);
  f.tmdb.refuse_posters_of(test_support::MATRIX);
  for (const std::string& path : image_paths_of(test_support::GOONIES)) {
    f.tmdb.server().delay_path("/t/p/w500" + path, 150ms);
    f.tmdb.server().delay_path("/t/p/w185" + path, 150ms);
  }
  VisibleEffects effects;
  const auto count = [&](const BatchOutcome& outcome) {
    EXPECT_TRUE(outcome.completed);
    effects.counts.insert(effects.counts.end(), {outcome.built, outcome.skipped, outcome.failed});
  };
  count(f.run({imdb_link(test_support::NO_IMAGES)}));
  f.ui.answer_next(false);
  count(f.run({imdb_link(test_support::NO_IMAGES), imdb_link(test_support::GOONIES),
               imdb_link(BROKEN), imdb_link(test_support::MATRIX),
               imdb_link(test_support::BREAKING_BAD), imdb_link(test_support::GOONIES)}));

  for (const std::string& message : f.app.log_messages()) {
    effects.log.push_back(f.neutral(message));
  }
  for (const test::UiCall& call : f.ui.calls()) {
    effects.ui.push_back(call.kind + " | " + call.title + " | " + f.neutral(call.text));
  }
  effects.progress = f.ui.fake_progress_bar().shown();
  effects.files = files_under(f);
  for (const test::ReceivedRequest& request : f.tmdb.server().requests()) {
    if (request.path.starts_with("/t/p/")) {
      effects.images.push_back(request.path);
    }
  }
  std::sort(effects.images.begin(), effects.images.end());
  return effects;
}

TEST(Prefetch, TitlesPreparedAheadShowLogAndWriteWhatOneAtATimeDoes) {
  const VisibleEffects one_at_a_time = run_batches(0);
  // The batches as they are meant to go: the earlier title built, then the second run builds
  // Goonies, Matrix (without posters) and Breaking Bad, skips the duplicate and the repeat, and
  // fails the broken lookup.
  ASSERT_EQ(one_at_a_time.counts, (std::vector<int>{1, 0, 0, 3, 2, 1}));
  const auto wrote = [&](const std::string& end) {
    return std::any_of(one_at_a_time.files.begin(), one_at_a_time.files.end(),
                       [&](const auto& file) { return file.first.ends_with(end); });
  };
  ASSERT_TRUE(wrote("/composite_The Goonies_1.jpg"));
  ASSERT_TRUE(wrote("/Breaking Bad Sub S03/foldericon.ico"));
  for (const int ahead : {1, 4}) {
    SCOPED_TRACE("prefetch_titles " + std::to_string(ahead));
    const VisibleEffects prefetched = run_batches(ahead);
    EXPECT_EQ(prefetched.counts, one_at_a_time.counts);
    EXPECT_EQ(prefetched.log, one_at_a_time.log);
    EXPECT_EQ(prefetched.ui, one_at_a_time.ui);
    EXPECT_EQ(prefetched.progress, one_at_a_time.progress);
    EXPECT_EQ(prefetched.files, one_at_a_time.files);
    EXPECT_EQ(prefetched.images, one_at_a_time.images);
  }
}

TEST(Prefetch, EveryImageOfATitleIsFetchedOnce) {
  // Goonies has one poster (the poster and the info poster's second picture); Matrix several
  // (the second is also the first of the info poster's row); Breaking Bad's seasons take their
  // icons from its posters.
  for (const int ahead : {0, 4}) {
    BatchRunFixture f;
    f.settings.prefetch_titles = ahead;
    ASSERT_EQ(f.run({imdb_link(test_support::GOONIES), imdb_link(test_support::MATRIX),
                     imdb_link(test_support::BREAKING_BAD)})
                  .built,
              3);
    std::map<std::string, int> fetched;
    for (const test::ReceivedRequest& request : f.tmdb.server().requests()) {
      if (request.path.starts_with("/t/p/")) {
        ++fetched[request.path];
      }
    }
    EXPECT_GT(fetched.size(), 6u);
    for (const auto& [path, times] : fetched) {
      EXPECT_EQ(times, 1) << path << " with prefetch_titles " << ahead;
    }
  }
}

TEST(Prefetch, AtMostTheSettingsNumberOfTitlesIsPreparedAheadOfTheOneBeingBuilt) {
  BatchRunFixture f;
  f.settings.prefetch_titles = 1;
  // The first title's images take longer than the next title's lookup through the TMDB rate
  // limit, so that the next title can be fetched while the first one's images are still coming.
  f.settings.tmdb_requests_per_second = 50;
  f.tmdb.delay_images(400ms);
  const BatchOutcome outcome =
      f.run({imdb_link(test_support::GOONIES), imdb_link(test_support::MATRIX),
             imdb_link(test_support::BREAKING_BAD)});
  ASSERT_EQ(outcome.built, 3);

  const auto goonies = image_requests_of(f, test_support::GOONIES);
  const auto matrix = image_requests_of(f, test_support::MATRIX);
  const auto series = image_requests_of(f, test_support::BREAKING_BAD);
  ASSERT_FALSE(goonies.empty());
  ASSERT_FALSE(matrix.empty());
  ASSERT_FALSE(series.empty());
  // Every image is answered 400 ms after it arrived. The next title is fetched while the first
  // one is still being prepared (on a machine with a core for each)...
  if (prefetch_threads(1) > 1) {
    EXPECT_LT(matrix.front(), goonies.back() + 400ms);
  }
  // ...the one after it only once the first one has its images, and is written.
  EXPECT_GT(series.front(), goonies.back() + 400ms);
}

TEST(Prefetch, NoFurtherTitleIsStartedWhileThePreparedOnesHoldTheirBudget) {
  // The first title's images are slow; Matrix is prepared ahead meanwhile and waits for its
  // turn, and the series' lookup comes in after that. With room for almost nothing, Matrix
  // fills the budget: the series is fetched only once Matrix is taken, after the first title.
  // With room enough, the series is fetched as soon as its lookup is in.
  for (const bool tight : {false, true}) {
    SCOPED_TRACE(tight ? "tight budget" : "default budget");
    BatchRunFixture f;
    f.settings.prefetch_titles = 4;
    if (tight) {
      f.prefetch_held_bytes = 1;
    }
    for (const std::string& path : image_paths_of(test_support::GOONIES)) {
      f.tmdb.server().delay_path("/t/p/w500" + path, 1500ms);
      f.tmdb.server().delay_path("/t/p/w185" + path, 1500ms);
    }
    f.tmdb.server().delay_path(test::FakeTmdb::find_path(test_support::BREAKING_BAD), 800ms);
    ASSERT_EQ(f.run({imdb_link(test_support::GOONIES), imdb_link(test_support::MATRIX),
                     imdb_link(test_support::BREAKING_BAD)})
                  .built,
              3);
    const auto goonies = image_requests_of(f, test_support::GOONIES);
    const auto series = image_requests_of(f, test_support::BREAKING_BAD);
    ASSERT_FALSE(goonies.empty());
    ASSERT_FALSE(series.empty());
    if (tight) {
      EXPECT_GT(series.front(), goonies.back() + 1500ms);
    } else if (prefetch_threads(4) > 2) {
      EXPECT_LT(series.front(), goonies.back() + 1500ms);
    }
  }
}

TEST(Prefetch, AStopWhilePreparingAheadWritesNothingOfTheTitlesNotStarted) {
  BatchRunFixture f;
  f.settings.prefetch_titles = 4;
  f.tmdb.delay_images(600ms);
  // Asked once the first title's posters are being taken: the titles after it are looked up
  // through the rate limit and being prepared by then.
  f.ui.stop_when_logged("در حال دانلود پوستر شماره 1");
  const BatchOutcome outcome =
      f.run({imdb_link(test_support::GOONIES), imdb_link(test_support::MATRIX),
             imdb_link(test_support::BREAKING_BAD)});

  EXPECT_TRUE(outcome.stopped);
  EXPECT_FALSE(image_requests_of(f, test_support::MATRIX).empty()) << "prepared ahead";
  const auto goonies = f.title_folder("The Goonies");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(f.target)) {
    const auto inside = std::filesystem::relative(entry.path(), goonies);
    EXPECT_FALSE(inside.empty() || *inside.begin() == "..") << entry.path();
  }
}

}  // namespace
}  // namespace reelnest::batch
