#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "batch_run_fixture.h"
#include "core/batch/batch_run.h"

// The picture steps of a title that fail although the title is built: each is a named failed
// step of the title, with its log line, whether the title is built at its turn or ahead of it.
namespace reelnest::batch {
namespace {

using namespace std::chrono_literals;
using test_support::BatchRunFixture;
using test_support::imdb_link;

// The title is prepared ahead of its turn with 4, at its turn with 0.
constexpr int PREFETCH_SETTINGS[] = {0, 4};

// The log records (level and message) that start with `start`.
int records_starting(const BatchRunFixture& f, const std::string& start) {
  const std::vector<std::string> lines = f.app.log_lines();
  return static_cast<int>(std::ranges::count_if(lines, [&](const std::string& line) {
    return line.find(" - " + start) != std::string::npos;
  }));
}

TEST(TitlePosters, AnInfoPosterPictureThatDoesNotComeIsAFailedStepOfTheInfoPoster) {
  test::FakeRoute missing;
  missing.status = 404;
  missing.body = "not found";
  test::FakeRoute broken;
  broken.body = std::string(5000, 'q');
  broken.content_type = "image/jpeg";
  test::FakeRoute silent;
  silent.drop = true;
  const struct Fault {
    const char* name;
    test::FakeRoute route;
    const char* portrait_record;
    const char* thumbnail_record;
  } faults[] = {
      {"404", missing, "WARNING - عکس بازیگر لارنس فیشبرن خیلی کوچک یا خالی است.",
       "WARNING - پوستر کوچک دریافتی خیلی کوچک یا خالی است."},
      {"broken body", broken, "ERROR - خطا در دریافت عکس بازیگر لارنس فیشبرن: ",
       "ERROR - خطا در باز کردن یا تبدیل عکس کوچک: "},
      {"time-out", silent, "ERROR - خطا در دریافت عکس بازیگر لارنس فیشبرن: ",
       "ERROR - خطا در باز کردن یا تبدیل عکس کوچک: "},
  };
  // The Matrix's second cast portrait, and the third of its info poster's thumbnails (no poster
  // of its own and not the info poster's second poster).
  const struct Picture {
    const char* path;
    const char* step;
    bool portrait;
  } pictures[] = {
      {"/t/p/w185/8suOhUmPbfKqDQ17jQ1Gy0mI3P4.jpg", "The Matrix: composite: portraits", true},
      {"/t/p/w500/dXNAPwY7VrqMAo51EKhhCJfaGb5.jpg", "The Matrix: composite: thumbnails", false},
  };
  for (const Picture& picture : pictures) {
    for (const Fault& fault : faults) {
      for (const int ahead : PREFETCH_SETTINGS) {
        SCOPED_TRACE(std::string(picture.path) + ", " + fault.name + ", prefetch " +
                     std::to_string(ahead));
        BatchRunFixture f;
        f.settings.prefetch_titles = ahead;
        f.app.waits().portrait_timeout = 300ms;
        f.app.waits().thumbnail_timeout = 300ms;
        f.tmdb.server().serve(picture.path, fault.route);

        const BatchOutcome outcome = f.run({imdb_link(test_support::MATRIX)});

        EXPECT_EQ(outcome.built, 1);
        EXPECT_EQ(outcome.failed_steps, std::vector<std::string>{picture.step});
        EXPECT_EQ(
            records_starting(f, picture.portrait ? fault.portrait_record : fault.thumbnail_record),
            1);
        EXPECT_TRUE(
            std::filesystem::exists(f.title_folder("The Matrix") / "composite_The Matrix_1.jpg"));
      }
    }
  }
}

TEST(TitlePosters, PicturesTmdbDoesNotHaveAreNoFailedStep) {
  // The Goonies have one poster (no thumbnails); the documentary has no cast.
  for (const int ahead : PREFETCH_SETTINGS) {
    SCOPED_TRACE("prefetch " + std::to_string(ahead));
    BatchRunFixture f;
    f.settings.prefetch_titles = ahead;
    const BatchOutcome outcome = f.run({imdb_link(test_support::GOONIES), imdb_link("tt7000001")});
    EXPECT_EQ(outcome.built, 2);
    EXPECT_TRUE(outcome.all_succeeded()) << testing::PrintToString(outcome.failed_steps);
    EXPECT_EQ(records_starting(f, "WARNING - "), 0);
    EXPECT_EQ(records_starting(f, "ERROR - "), 0);
  }
}

TEST(TitlePosters, AFolderWhoseShellSettingsCannotBeWrittenIsAFailedIconStep) {
  test::FakeRoute file;
  file.body = std::string(5000, 'x');
  file.content_type = "application/octet-stream";
  // The title folder itself, and one of its season folders.
  for (const char* inside : {"", "Breaking Bad Sub S02"}) {
    for (const int ahead : PREFETCH_SETTINGS) {
      SCOPED_TRACE(std::string("in '") + inside + "', prefetch " + std::to_string(ahead));
      BatchRunFixture f;
      f.settings.prefetch_titles = ahead;
      f.tmdb.server().serve("/files/extras.zip", file);
      f.request.direct_link = f.tmdb.server().url("/files/extras.zip");
      // Between the title folder's making and its icons, a folder takes desktop.ini's place.
      f.ui.when_logged("افزودن دانلود دلخواه به پوشه فیلم...", [&f, inside] {
        std::filesystem::create_directories(f.title_folder("Breaking Bad") / inside /
                                            "desktop.ini");
      });

      const BatchOutcome outcome = f.run({imdb_link(test_support::BREAKING_BAD)});

      EXPECT_EQ(outcome.built, 1);
      EXPECT_EQ(outcome.failed_steps, std::vector<std::string>{"Breaking Bad: icon"});
      EXPECT_EQ(records_starting(f, "ERROR - خطا در تنظیم آیکون پوشه: "), 1);
      const auto folder = f.title_folder("Breaking Bad");
      EXPECT_EQ(test::read_text(folder / ".reelnest-done"), "icon\n");
      EXPECT_TRUE(std::filesystem::exists(folder / "Breaking Bad Sub S03" / "desktop.ini"));
    }
  }
}

}  // namespace
}  // namespace reelnest::batch
