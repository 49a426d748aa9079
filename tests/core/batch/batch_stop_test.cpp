#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <type_traits>

#include "batch_run_fixture.h"
#include "core/base/utf8_path.h"
#include "core/batch/batch_run.h"
#include "core/batch/imdb_index.h"
#include "core/batch/title_build.h"
#include "core/store/title_history.h"
#include "support/fake_http_server.h"

namespace reelnest::batch {
namespace {

using test_support::BatchRunFixture;
using test_support::imdb_link;

bool has_line_starting(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.starts_with(start); });
}

const char* const STOP_LINE_PREFIX = "⏹ عملیات متوقف شد: ";

TEST(BatchStop, TheTitleInProgressKeepsWhatItWroteAndNoLaterTitleStarts) {
  BatchRunFixture f;
  f.state.custom_poster_path = f.app.root() / "gone.jpg";
  // Asked while the second title creates its folder: that step finishes, the rest is skipped.
  f.ui.stop_when_logged("در حال ساخت پوشه: The Matrix");
  const std::string third = imdb_link(test_support::BREAKING_BAD);
  const BatchOutcome outcome =
      f.run({imdb_link(test_support::GOONIES), imdb_link(test_support::MATRIX), third});

  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.built, 1);
  EXPECT_EQ(outcome.failed, 0);
  EXPECT_FALSE(outcome.all_succeeded());

  // The title before is whole.
  const auto goonies = f.title_folder("The Goonies");
  EXPECT_TRUE(std::filesystem::exists(goonies / "The Goonies_1.jpg"));
  EXPECT_TRUE(std::filesystem::exists(goonies / "foldericon.ico"));
  // The title in progress keeps its folder, markers, index and history entries, nothing more.
  const auto matrix = f.title_folder("The Matrix");
  EXPECT_EQ(test::read_text(matrix / ".imdb_id"), "tt0133093");
  EXPECT_EQ(test::read_text(matrix / ".mode"), "sub");
  EXPECT_FALSE(std::filesystem::exists(matrix / "The Matrix_1.jpg"));
  EXPECT_FALSE(std::filesystem::exists(matrix / "foldericon.ico"));
  EXPECT_FALSE(std::filesystem::exists(matrix / ".reelnest-done"));
  EXPECT_TRUE(get_imdb_items(load_imdb_index(f.app.context()), "tt0133093").empty())
      << "a stopped title is not built";
  EXPECT_EQ(store::load_history(f.app.context()).size(), 2u);
  EXPECT_EQ(f.state.last_movie_folder, matrix);
  // The title after is never started.
  EXPECT_EQ(f.folder_names().size(), 2u);
  const auto lines = f.ui.log_lines();
  EXPECT_FALSE(has_line_starting(lines, "در حال پردازش لینک: " + third));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.starts_with("در حال دانلود پوستر شماره 1");
                          }),
            1)
      << "only the first title reached its poster job";

  // The stop line instead of the success lines; the custom poster is reset as at any end.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{std::string(STOP_LINE_PREFIX) + "1 از 3 فیلم ساخته شد",
                                      "🗑 پوستر کاستوم ریست شد"}));
  EXPECT_FALSE(has_line_starting(lines, "✅ عملیات موفق"));
  EXPECT_FALSE(has_line_starting(lines, "عملیات با موفقیت انجام شد."));
  EXPECT_FALSE(f.state.custom_poster_path.has_value());
  EXPECT_EQ(f.ui.calls_of("no_custom_poster").size(), 1u);
  EXPECT_TRUE(f.ui.calls_of("error").empty()) << "a stop is no failure";

  // The same batch again, answering no to every duplicate: the stopped title is finished in
  // its own folder, the built one skipped.
  f.state.processed_imdb_ids.clear();
  f.ui.clear_stop();
  f.ui.answer_next(false);
  const BatchOutcome again =
      f.run({imdb_link(test_support::GOONIES), imdb_link(test_support::MATRIX), third});
  EXPECT_EQ(again.skipped, 1);
  EXPECT_EQ(again.built, 2);
  EXPECT_TRUE(std::filesystem::exists(matrix / "The Matrix_1.jpg"));
  EXPECT_TRUE(std::filesystem::exists(matrix / ".reelnest-done"));
  EXPECT_EQ(f.folder_names().size(), 3u) << "no \"(2)\" folder";
}

TEST(BatchStop, AStopCutsThePosterRetryWaitsShort) {
  BatchRunFixture f;
  // Every image answers 404: the poster job would wait 2 s and then 4 s between its tries.
  test::FakeHttpServer no_images;
  f.settings.tmdb_image_base = no_images.base_url();
  f.poster_retry_wait = nullptr;  // the program's own wait
  f.request.make_icon = false;
  std::jthread stopper([&f, &no_images] {
    // The composite source's fetch, then the poster job's first try; then the stop comes well
    // inside the job's first 2-second wait.
    for (int i = 0; i < 1000 && no_images.total_requests() < 2; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    f.ui.request_stop();
  });
  const auto start = std::chrono::steady_clock::now();
  const BatchOutcome outcome =
      f.run({imdb_link(test_support::GOONIES), imdb_link(test_support::MATRIX)});
  const auto took = std::chrono::steady_clock::now() - start;

  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.built, 0) << "the title in progress counts as not built";
  EXPECT_LT(took, std::chrono::milliseconds(1800)) << "the 2 s + 4 s of waiting were cut short";
  EXPECT_EQ(f.ui.log_lines().back(), "🗑 پوستر کاستوم ریست شد");
  EXPECT_EQ(*(f.ui.log_lines().end() - 2), std::string(STOP_LINE_PREFIX) + "0 از 2 فیلم ساخته شد");
  EXPECT_EQ(f.folder_names().size(), 1u);
}

// The steps handle their failures as std::exception; a stop must pass through them all.
static_assert(!std::is_base_of_v<std::exception, RunStopped>);
static_assert(!std::is_convertible_v<RunStopped*, std::exception*>);

}  // namespace
}  // namespace reelnest::batch
