/*
 * Runs whole batches against a fake TMDB that is made to fail at chosen points, then compares the
 * outcome's counts with the log, the error boxes and the files on disk. A link can fail outright,
 * which leaves no folder, history or cache entry, or its title can be built with failed steps,
 * which are named in the outcome and in a marker file. Several tests run a second batch on the
 * same fixture to show that the failure is tried again. The fixture remembers processed codes
 * between runs, so a title that was built has to be cleared from them first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "batch_run_fixture.h"
#include "core/base/utf8_path.h"
#include "core/batch/batch_run.h"
#include "core/batch/imdb_index.h"
#include "core/metadata/metadata_cache.h"
#include "core/store/title_history.h"
#include "support/environment_variable.h"
#include "support/test_app.h"

// How a run reports what went wrong: failed lookups leave nothing behind, and the end of the
// run says what was and was not made.
namespace reelnest::batch {
namespace {

using test_support::BatchRunFixture;
using test_support::imdb_link;

const std::string GOONIES_POSTER = "/t/p/w500/eBU7gCjTCj9n2LTxvCSIXXOvHkD.jpg";

// Builds a route whose bad answer can be limited to a number of requests. Once these are used up
// the fake TMDB answers normally again, which is how a test lets a later run succeed. The default
// of -1 is for routes that stay bad throughout a test.
test::FakeRoute answer(int status, std::string body, int answers = -1) {
  test::FakeRoute route;
  route.status = status;
  route.body = std::move(body);
  route.answers = answers;
  return route;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The end-of-run summary is the last line but one of the log. A log of fewer than two lines gives
// an empty string, so the comparison fails instead of reading out of range.
std::string last_but_one(const std::vector<std::string>& lines) {
  return lines.size() < 2 ? std::string() : lines[lines.size() - 2];
}

TEST(BatchFaults, AnErrorAnswerToALookupFailsTheLinkLeavesNoTraceAndIsTriedAgain) {
  const struct {
    const char* name;
    const char* path;
    std::map<std::string, std::string> query;
    int status;
    const char* body;
  } cases[] = {
      {"details 500", "/3/movie/9340", {{"language", "en"}}, 500, "Internal Server Error"},
      {"credits 404 with JSON",
       "/3/movie/9340/credits",
       {{"language", "fa"}},
       404,
       R"({"success": false, "status_code": 34, "status_message": "Not found."})"},
      {"images 503", "/3/movie/9340/images", {{"language", "en"}}, 503, "busy"},
      {"find 500", "/3/find/tt0089218", {}, 500, "{}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case, since the second run below builds the title and would leave
    // history and an index entry for the next case.
    BatchRunFixture f;
    // Answers badly for one lookup (a server error is asked twice): the counting pass meets it,
    // the link's own turn remembers it.
    f.tmdb.server().serve(c.path, answer(c.status, c.body, c.status >= 500 ? 2 : 1), c.query);
    const std::string link = imdb_link(test_support::GOONIES);

    // The same link twice: the first fails and the second is skipped as a repeat, so one bad code
    // gives failed 1 and skipped 1, not failed 2.
    const BatchOutcome failed = f.run({link, link});

    EXPECT_EQ(failed.built, 0);
    EXPECT_EQ(failed.failed, 1);
    EXPECT_EQ(failed.skipped, 1) << "a code is still taken up once per run";
    EXPECT_TRUE(f.folder_names().empty());
    EXPECT_FALSE(
        std::filesystem::exists(metadata::get_cache_path(f.app.context(), "movie_info_tt0089218")));
    EXPECT_TRUE(store::load_history(f.app.context()).empty());
    EXPECT_TRUE(load_imdb_index(f.app.context()).empty());
    // The code must not be marked as processed, or the second run below would pass it over instead
    // of asking TMDB again.
    EXPECT_FALSE(f.state.processed_imdb_ids.contains("tt0089218"));
    const auto errors = f.ui.calls_of("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("kind: HttpError (status " + std::to_string(c.status) + ")"),
              std::string::npos)
        << errors[0].text;
    EXPECT_EQ(last_but_one(f.ui.log_lines()), "❌ هیچ فیلمی ساخته نشد");
    EXPECT_FALSE(contains(f.ui.log_lines(), "✅ عملیات موفق: پوشه فیلمها ساخته شد!"));

    // Pressing build again, without a restart, asks TMDB again and builds the title.
    const BatchOutcome again = f.run({link});
    EXPECT_EQ(again.built, 1);
    EXPECT_TRUE(again.all_succeeded());
    EXPECT_EQ(store::load_history(f.app.context()).size(), 1u);
  }
}

TEST(BatchFaults, ATimeOutInTheCountingPassIsWaitedForOnce) {
  BatchRunFixture f;
  f.lookup_limits.tmdb.timeout = std::chrono::seconds(2);
  f.tmdb.server().drop_path("/3/movie/603/videos");
  f.run({imdb_link(test_support::MATRIX)});
  // Two requests are one lookup with its single retry. If the link's own turn did not remember the
  // time-out of the counting pass, it would ask again and wait the two seconds more often.
  EXPECT_EQ(f.tmdb.server().request_count("/3/movie/603/videos"), 2) << "one lookup's two tries";
  EXPECT_EQ(f.ui.calls_of("error").size(), 1u);
}

// The bad answer is given once, so a retry within the lookup would succeed. The run has to stop at
// the first refusal, fail both links on it and show one box, although the log names the error for
// each link. Nothing of the refusal may last beyond the run.
TEST(BatchFaults, ARejectedKeyIsOneClearBoxPerRunAndIsNotRemembered) {
  BatchRunFixture f;
  const std::string rejected = test::fixture_bytes("tmdb/rejected_api_key.json");
  // Refused once: after that the key works again, as when the user has fixed it.
  f.tmdb.server().serve("/3/find/tt0089218", answer(401, rejected, 1));
  const std::vector<std::string> links = {imdb_link(test_support::GOONIES),
                                          imdb_link(test_support::MATRIX)};

  const BatchOutcome refused = f.run(links);

  EXPECT_EQ(refused.failed, 2);
  EXPECT_EQ(f.ui.calls_of("error"),
            (std::vector<test::UiCall>{
                {"error", "خطا", "کلید API سایت TMDB پذیرفته نشد؛ آن را در تنظیمات بررسی کنید."}}));
  EXPECT_EQ(f.tmdb.tmdb_requests(), 1) << "once refused, the key is not tried on other codes";
  EXPECT_EQ(std::ranges::count_if(f.ui.log_lines(),
                                  [](const std::string& line) {
                                    return line.find("kind: ApiKeyRejectedError") !=
                                           std::string::npos;
                                  }),
            2);

  // The next run, without a restart, asks again and builds both.
  const BatchOutcome accepted = f.run(links);
  EXPECT_EQ(accepted.built, 2);
  EXPECT_TRUE(accepted.all_succeeded());
}

// Separates a failed link from a failed step: both titles count as built and none as failed, yet
// all_succeeded() is false.
TEST(BatchFaults, ATitleBuiltWithAFailedStepIsNoFullSuccess) {
  BatchRunFixture f;
  test::FakeRoute page = answer(200, "<html><body>" + std::string(5000, 'x') + "</body></html>");
  page.content_type = "text/html";
  f.tmdb.server().serve(GOONIES_POSTER, page);
  // The direct link belongs to the request and not to one title, so this missing file fails the
  // download step of both titles.
  f.request.direct_link = f.tmdb.server().url("/files/gone.zip");

  const BatchOutcome outcome =
      f.run({imdb_link(test_support::GOONIES), imdb_link(test_support::NO_IMAGES)});

  EXPECT_EQ(outcome.built, 2);
  EXPECT_EQ(outcome.failed, 0);
  EXPECT_FALSE(outcome.all_succeeded());
  // The unusable poster costs The Goonies its composite as well as its poster. No Images has no
  // picture to lose, so the download is its one failed step.
  EXPECT_EQ(outcome.failed_steps, (std::vector<std::string>{
                                      "The Goonies: download, composite, poster",
                                      "No Images: download",
                                  }));
  const auto goonies = f.title_folder("The Goonies");
  EXPECT_FALSE(std::filesystem::exists(goonies / "The Goonies_1.jpg"));
  EXPECT_FALSE(std::filesystem::exists(goonies / "foldericon.ico"));
  const auto lines = f.ui.log_lines();
  EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& line) {
    return line.starts_with(
        "پوستر شماره 1 ساخته نشد: پوستر دریافتشده تصویر کاملی نیست "
        "(The Goonies_1.jpg): ");
  }));
  EXPECT_TRUE(contains(lines, "هیچ پوستری با موفقیت دانلود نشد"));
  // Every link was built, two with failed steps: the end of the run does not call it a success.
  EXPECT_FALSE(contains(lines, "✅ عملیات موفق: پوشه فیلمها ساخته شد!"));
  // The second number counts titles and not steps: there are 3 + 1 = 4 failed steps here, but 2
  // titles that have them.
  EXPECT_TRUE(contains(
      lines,
      "⚠️ عملیات پایان یافت: 2 فیلم ساخته شد، 2 مورد با "
      "خطا"));

  // A title without any image has nothing to download: that is no failed step.
  f.request.direct_link.clear();
  // Without this the code would be skipped as already taken up in this session. The answer queued
  // next is for the question about a title that already exists.
  f.state.processed_imdb_ids.clear();
  f.ui.answer_next(true);
  EXPECT_TRUE(f.run({imdb_link(test_support::NO_IMAGES)}).all_succeeded());
}

TEST(BatchFaults, AFailedStepIsRecordedAndRetriedInPlaceWhenTheTitleIsBuiltAgain) {
  BatchRunFixture f;
  f.request.direct_link = f.tmdb.server().url("/files/gone.zip");
  EXPECT_EQ(f.run({imdb_link(test_support::GOONIES)}).failed_steps,
            (std::vector<std::string>{"The Goonies: download"}));
  const auto goonies = f.title_folder("The Goonies");
  // The marker file holds the names of the steps that failed. After a build without failures it is
  // still there but empty, as the end of this test checks.
  EXPECT_EQ(test::read_text(goonies / ".reelnest-done"), "download\n");

  f.request.direct_link.clear();
  f.state.processed_imdb_ids.clear();
  f.ui.answer_next(true);
  EXPECT_TRUE(f.run({imdb_link(test_support::GOONIES)}).all_succeeded());
  EXPECT_EQ(f.ui.calls_of("ask").size(), 1u) << "a complete title is asked about";
  EXPECT_EQ(f.folder_names().size(), 1u) << "built again in its own folder";
  EXPECT_EQ(test::read_text(goonies / ".reelnest-done"), "");
  // Building again must replace the index entry for the code and not add a second one.
  EXPECT_EQ(get_imdb_items(load_imdb_index(f.app.context()), "tt0089218").size(), 1u);
}

TEST(BatchFaults, AFailedTranslationIsAFailedStepAndIsAskedForAgainByTheNextRun) {
  BatchRunFixture f;
  // Answers 500 four times: the first try and its one retry, in the counting pass and at the
  // title's turn, which asks again since nothing partial is kept.
  f.tmdb.server().serve(test::FakeTmdb::TRANSLATE_PATH, answer(500, "busy", 4));
  const BatchOutcome first = f.run({imdb_link(test_support::GOONIES)});
  EXPECT_EQ(first.built, 1);
  EXPECT_EQ(first.failed_steps, (std::vector<std::string>{"The Goonies: translation"}));
  EXPECT_EQ(test::read_text(f.title_folder("The Goonies") / ".reelnest-done"), "translation\n");
  EXPECT_FALSE(
      std::filesystem::exists(metadata::get_cache_path(f.app.context(), "movie_info_tt0089218")))
      << "a record with a failed part is not cached";

  // The four bad answers are used up by now, so the next run gets its translation. It does ask for
  // it, because the incomplete record was kept out of the cache.
  f.state.processed_imdb_ids.clear();
  f.ui.answer_next(true);
  EXPECT_TRUE(f.run({imdb_link(test_support::GOONIES)}).all_succeeded());
  EXPECT_EQ(test::read_text(f.title_folder("The Goonies") / ".reelnest-done"), "");
}

// One link built and one failed makes a mixed ending: the summary gives both numbers, and neither
// of the two success messages may appear.
TEST(BatchFaults, SomeLinksFailingIsSaidAtTheEnd) {
  BatchRunFixture f;
  const BatchOutcome outcome =
      f.run({imdb_link(test_support::GOONIES), imdb_link(test_support::UNKNOWN)});
  EXPECT_EQ(outcome.built, 1);
  EXPECT_EQ(outcome.failed, 1);
  const auto lines = f.ui.log_lines();
  EXPECT_EQ(last_but_one(lines),
            "⚠️ عملیات پایان یافت: 1 فیلم ساخته شد، 1 مورد با "
            "خطا");
  EXPECT_FALSE(contains(lines, "✅ عملیات موفق: پوشه فیلمها ساخته شد!"));
  EXPECT_FALSE(contains(lines, "عملیات با موفقیت انجام شد."));
}

TEST(BatchFaults, ATitleWhoseFolderCannotBeMadeIsNotInTheHistory) {
  BatchRunFixture f;
  // An index entry for the same code makes the run ask its duplicate question, which gives the
  // hook below a moment to act in the middle of the run.
  add_imdb_to_index(f.app.context(), "tt0089218", f.app.root() / "elsewhere", "sub");
  // While the user answers the duplicate question, the target folder turns into a file.
  f.ui.while_asked([&f] {
    std::filesystem::remove_all(f.target);
    test::write_text(f.target, "no folder any more");
  });
  f.ui.answer_next(true);

  const BatchOutcome outcome = f.run({imdb_link(test_support::GOONIES)});

  EXPECT_EQ(outcome.failed, 1);
  EXPECT_TRUE(store::load_history(f.app.context()).empty());
  EXPECT_FALSE(f.state.processed_imdb_ids.contains("tt0089218"));
  // The one entry is the one added at the start. The failed build must neither add its own nor
  // remove that one.
  EXPECT_EQ(get_imdb_items(load_imdb_index(f.app.context()), "tt0089218").size(), 1u);
}

// The replacement is not a failed step: the run still counts as a full success, and the log tells
// the user that the TMDB poster was used.
TEST(BatchFaults, ACustomPosterThatCannotBeReadIsReplacedByTheTmdbPosterAndSaidSo) {
  BatchRunFixture f;
  const auto custom = f.app.root() / "mine.jpg";
  test::write_text(custom, "no picture after all");
  f.state.custom_poster_path = custom;
  // A pasted link with a trailing no-break space and a direction mark downloads all the same.
  test::FakeRoute file;
  file.body = std::string(5000, 'x');
  file.content_type = "application/octet-stream";
  f.tmdb.server().serve("/files/extras.zip", file);
  f.request.direct_link = "\u200F" + f.tmdb.server().url("/files/extras.zip") + "\u00A0";

  // The marks around the link must not keep the code from being recognised, just as those around
  // the direct link must not end up in the name extras.zip.
  const BatchOutcome outcome =
      f.run({"\u200E" + imdb_link(test_support::GOONIES) + "\u00A0\u200B"});

  EXPECT_TRUE(outcome.all_succeeded());
  EXPECT_TRUE(contains(f.ui.log_lines(), "پوستر کاستوم خوانده نشد؛ پوستر TMDB به کار رفت"));
  const auto goonies = f.title_folder("The Goonies");
  EXPECT_TRUE(std::filesystem::exists(goonies / "The Goonies_1.jpg"));
  EXPECT_EQ(test::read_text(goonies / "extras.zip").size(), 5000u);
}

TEST(BatchFaults, TheFolderMaskIsMadeInTheApplicationDataFolder) {
  BatchRunFixture f;
  const auto stray = std::filesystem::current_path() / "folder_mask.png";
  // The current folder belongs to whoever runs the tests and may already hold such a file, so the
  // test compares before and after instead of demanding that there is none.
  const bool stray_before = std::filesystem::exists(stray);
  f.run({imdb_link(test_support::GOONIES)});
  EXPECT_TRUE(std::filesystem::exists(f.app.app_data_dir() / "folder_mask.png"));
  EXPECT_TRUE(std::filesystem::exists(f.title_folder("The Goonies") / "foldericon.ico"));
  EXPECT_EQ(std::filesystem::exists(stray), stray_before) << "nothing in the current folder";
}

TEST(BatchFaults, WithoutAnyFontThePostersAreMadeWithoutTextAndOneWarningSaysWhy) {
  BatchRunFixture f;
  // A fontconfig that knows no font at all, and no poster font among the resources.
  const auto config = f.app.root() / "fonts.conf";
  test::write_text(config, "<?xml version=\"1.0\"?><fontconfig><cachedir>" +
                               (f.app.root() / "font-cache").string() + "</cachedir></fontconfig>");
  const char* saved = std::getenv("FONTCONFIG_FILE");
  // Copied at once, because changing the environment may invalidate the pointer that getenv
  // returned.
  const std::string previous = saved != nullptr ? saved : "";
  test::set_environment_variable("FONTCONFIG_FILE", base::utf8_of(config));
  const BatchOutcome outcome =
      f.run({imdb_link(test_support::GOONIES), imdb_link(test_support::MATRIX)});
  // A variable that was not set has to be removed again, since an empty value is not the same as
  // none.
  if (saved != nullptr) {
    test::set_environment_variable("FONTCONFIG_FILE", previous);
  } else {
    test::unset_environment_variable("FONTCONFIG_FILE");
  }

  // Lacking a font is not a failed step: the posters are made without text and both titles count
  // as full successes. The warning below appears once for the run, not once for each of the two
  // titles.
  EXPECT_TRUE(outcome.all_succeeded());
  EXPECT_TRUE(std::filesystem::exists(f.title_folder("The Goonies") / "The Goonies_1.jpg"));
  const auto lines = f.app.log_lines();
  EXPECT_EQ(std::ranges::count_if(lines,
                                  [](const std::string& line) {
                                    return line.find(
                                               " - WARNING - هیچ فونتی برای نوشتن روی "
                                               "پوستر پیدا نشد") != std::string::npos;
                                  }),
            1);
}

}  // namespace
}  // namespace reelnest::batch
