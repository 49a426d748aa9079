/*
 * Checks how a batch run asks about titles built before and how it reports links that fail. Three
 * tests drive whole runs through BatchRunFixture: an answer is queued on its fake user interface
 * before the run, then the outcome's counts, the recorded "ask" calls and the log lines are
 * compared. State carries over between the runs of one fixture, so a second run meets what the
 * first built. The last test needs no run and feeds ready-made exceptions to failure_notice.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "batch_run_fixture.h"
#include "core/batch/failure_report.h"
#include "core/metadata/title_lookup.h"
#include "core/net/http_client.h"

namespace reelnest::batch {
namespace {

using test_support::BatchRunFixture;
using test_support::imdb_link;

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(BatchQuestions, ASecondRunOfTheSessionAsksAboutTitlesTheFirstBuilt) {
  BatchRunFixture f;
  const std::string link = imdb_link(test_support::GOONIES);
  ASSERT_EQ(f.run({link}).built, 1);

  // Queued before the run, because the question comes up inside it. The first row uses up this
  // answer and the second is skipped without a question, so both count as skipped.
  f.ui.answer_next(false);
  const BatchOutcome second = f.run({link, link});
  EXPECT_EQ(second.skipped, 2) << "declined, then repeated within the run";
  EXPECT_EQ(f.ui.calls_of("ask").size(), 1u);
  const auto lines = f.ui.log_lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "⛔ مورد تکراری رد شد (همان اجرا): tt0089218"), 1)
      << "only the repeat within the second run is skipped unasked";
}

TEST(BatchQuestions, AnAnswerForAllStandsForTheRestOfTheRunOnly) {
  struct Case {
    base::ForAllAnswer answer;
    int built;
    int skipped;
    std::string line;
  };
  // Both links are already built, so yes for all adds two folders (2 to 4) and no for all adds
  // none. The log line names the second title, the one settled without a question.
  const Case cases[] = {
      {base::ForAllAnswer::yes_for_all, 2, 0, "پاسخ «بله برای همه»: tt0133093"},
      {base::ForAllAnswer::no_for_all, 0, 2, "پاسخ «نه برای همه»: tt0133093"},
  };
  for (const Case& c : cases) {
    BatchRunFixture f;
    const std::vector<std::string> links = {imdb_link(test_support::GOONIES),
                                            imdb_link(test_support::MATRIX)};
    ASSERT_EQ(f.run(links).built, 2);
    const std::size_t folders = f.folder_names().size();

    f.ui.answer_next_for_all(c.answer);
    const BatchOutcome again = f.run(links);
    EXPECT_EQ(again.built, c.built);
    EXPECT_EQ(again.skipped, c.skipped);
    EXPECT_EQ(f.ui.calls_of("ask").size(), 1u) << "the second title is not asked about";
    EXPECT_TRUE(contains(f.ui.log_lines(), c.line));
    EXPECT_EQ(f.folder_names().size(), folders + static_cast<std::size_t>(c.built));

    // A new run asks again.
    f.ui.answer_next(false);
    EXPECT_EQ(f.run({links[0]}).skipped, 1);
    // Calls pile up over the fixture's runs: one from the run before and one from this run, so the
    // answer for all did not carry over.
    EXPECT_EQ(f.ui.calls_of("ask").size(), 2u);
  }
}

TEST(BatchQuestions, FailedLinksAreKeptInOrderAndTheirNoticeHasAPersianSummary) {
  BatchRunFixture f;
  const std::string unknown = imdb_link(test_support::UNKNOWN);
  const BatchOutcome outcome = f.run({"no code here", imdb_link(test_support::GOONIES), unknown});
  EXPECT_EQ(outcome.built, 1);
  EXPECT_EQ(outcome.failed_links, (std::vector<std::string>{"no code here", unknown}));
  EXPECT_FALSE(outcome.api_key_missing);

  f.settings.tmdb_api_key.clear();
  // This title has not been looked up by the fixture yet, so no remembered lookup can stand in for
  // the failing one.
  const BatchOutcome without_key = f.run({imdb_link(test_support::MATRIX)});
  EXPECT_TRUE(without_key.api_key_missing);
  EXPECT_EQ(without_key.failed_links, std::vector<std::string>{imdb_link(test_support::MATRIX)});
}

TEST(FailureNotice, TheSummaryNamesTheSubjectAndAPersianReasonWithoutTechnicalDetail) {
  struct Case {
    std::exception_ptr failure;
    std::string summary;
  };
  // The status case keeps the number 500 but drops the address with its key, and the runtime_error
  // case gives only a general reason. A LinkFailure's own message goes through unchanged.
  const Case cases[] = {
      {std::make_exception_ptr(net::HttpError(net::HttpErrorKind::status,
                                              "500 for url: http://x/3/find?api_key=k", 500)),
       "L: سرور با خطای 500 پاسخ داد"},
      {std::make_exception_ptr(net::HttpError(net::HttpErrorKind::timeout, "timed out")),
       "L: سرور در زمان مقرر پاسخ نداد"},
      {std::make_exception_ptr(metadata::MissingApiKeyError()),
       "L: کلید API سایت TMDB تنظیم نشده است"},
      {std::make_exception_ptr(LinkFailure("کد IMDb از لینک L استخراج نشد.")),
       "L: کد IMDb از لینک L استخراج نشد."},
      {std::make_exception_ptr(std::filesystem::filesystem_error(
           "create_directory", "/films/x", std::make_error_code(std::errc::permission_denied))),
       "L: خطا در نوشتن یا خواندن فایل روی دیسک"},
      {std::make_exception_ptr(std::runtime_error("the answer of http://x is not JSON")),
       "L: خطای غیرمنتظره"},
  };
  for (const Case& c : cases) {
    const base::FailureNotice notice =
        failure_notice("خطا در پردازش فیلم", "خطا در پردازش فیلم L:", "L", c.failure, "step");
    EXPECT_EQ(notice.summary, c.summary);
    EXPECT_EQ(notice.text, "خطا در پردازش فیلم L:\n" + failure_message(c.failure));
    EXPECT_EQ(notice.details, failure_details(c.failure, "step"));
    // The box a face shows alone is the report it always was.
    EXPECT_EQ(notice.text + "\n\nجزئیات خطا:\n" + notice.details,
              failure_report("خطا در پردازش فیلم L:", c.failure, "step"));
  }
}

}  // namespace
}  // namespace reelnest::batch
