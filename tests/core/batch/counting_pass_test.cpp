#include "core/batch/counting_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "batch_run_fixture.h"
#include "core/base/utf8_path.h"

namespace reelnest::batch {
namespace {

using namespace std::chrono_literals;
using test_support::BatchRunFixture;
using test_support::imdb_link;

using test_support::BROKEN;

// What a run showed and logged, in order, neutralised by the fixture.
struct VisibleEffects {
  int built = 0;
  int failed = 0;
  std::vector<std::string> log;
  std::vector<std::string> ui;  // kind, title and text of each call
  std::vector<double> progress;
};

VisibleEffects run_batch(int lookups_ahead) {
  BatchRunFixture fixture;
  fixture.lookups_ahead = lookups_ahead;
  test::FakeRoute page;
  page.body = "<html>busy</html>";
  page.content_type = "text/html";
  fixture.tmdb.server().serve(test::FakeTmdb::find_path(BROKEN), page);
  // The first title's lookup ends after the others have: looked up ahead, its lines come last
  // unless they wait for its turn.
  fixture.tmdb.server().delay_path(test::FakeTmdb::find_path(test_support::GOONIES), 400ms);
  const BatchOutcome outcome = fixture.run({imdb_link(test_support::GOONIES), imdb_link(BROKEN),
                                            imdb_link(test_support::BREAKING_BAD),
                                            imdb_link(BROKEN), imdb_link(test_support::GOONIES)});
  EXPECT_TRUE(outcome.completed);
  const auto neutral = [&](const std::string& text) { return fixture.neutral(text); };
  VisibleEffects effects;
  effects.built = outcome.built;
  effects.failed = outcome.failed;
  for (const std::string& message : fixture.app.log_messages()) {
    effects.log.push_back(neutral(message));
  }
  for (const test::UiCall& call : fixture.ui.calls()) {
    effects.ui.push_back(call.kind + " | " + call.title + " | " + neutral(call.text));
  }
  effects.progress = fixture.ui.fake_progress_bar().shown();
  return effects;
}

TEST(CountingPass, LookingTitlesUpAheadShowsAndLogsWhatOneAtATimeDoes) {
  const VisibleEffects one_at_a_time = run_batch(0);
  const VisibleEffects ahead = run_batch(2);

  EXPECT_EQ(one_at_a_time.built, 2);
  EXPECT_EQ(one_at_a_time.failed, 1);
  EXPECT_EQ(ahead.built, one_at_a_time.built);
  EXPECT_EQ(ahead.failed, one_at_a_time.failed);
  EXPECT_EQ(ahead.log, one_at_a_time.log);
  EXPECT_EQ(ahead.ui, one_at_a_time.ui);
  EXPECT_EQ(ahead.progress, one_at_a_time.progress);
  // The slow first title's lines come before those of the broken one that finished earlier.
  const auto line_with = [&](const std::string& part) {
    return std::find_if(ahead.log.begin(), ahead.log.end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    });
  };
  ASSERT_NE(line_with(BROKEN), ahead.log.end());
  EXPECT_LT(line_with(test_support::GOONIES), line_with(BROKEN));
}

TEST(CountingPass, TheFirstTitleIsBuiltWhileTheLaterOnesAreStillLookedUp) {
  for (const int prefetch_titles : {0, 4}) {
    SCOPED_TRACE("prefetch_titles " + std::to_string(prefetch_titles));
    BatchRunFixture fixture;
    fixture.settings.prefetch_titles = prefetch_titles;
    // The last title's lookup ends long after the first title could be built.
    fixture.tmdb.server().delay_path(test::FakeTmdb::find_path(test_support::BREAKING_BAD), 800ms);
    const BatchOutcome outcome =
        fixture.run({imdb_link(test_support::GOONIES), imdb_link(test_support::MATRIX),
                     imdb_link(test_support::BREAKING_BAD)});
    ASSERT_EQ(outcome.built, 3);

    std::optional<std::chrono::steady_clock::time_point> first_picture;
    std::chrono::steady_clock::time_point last_lookup{};
    for (const test::ReceivedRequest& request : fixture.tmdb.server().requests()) {
      if (request.path.starts_with("/t/p/")) {
        first_picture = std::min(first_picture.value_or(request.arrived), request.arrived);
      } else if (request.path.starts_with("/3/")) {
        last_lookup = std::max(last_lookup, request.arrived);
      }
    }
    ASSERT_TRUE(first_picture);
    EXPECT_LT(*first_picture, last_lookup);
    // The bar's maximum came down to the posters the titles have, one each.
    EXPECT_EQ(fixture.ui.fake_progress_bar().maximum(), 3);
  }
}

}  // namespace
}  // namespace reelnest::batch
