/*
 * Checks how the answer of an update server becomes a stored record, a title marker, dialogs and
 * an installed program. A background check must stay silent when it fails, an interactive one may
 * report the failure to the user, and the status entry starts from the stored record and asks the
 * server only after a yes. The three suites are aliases of one fixture class, so each test still
 * gets its own server, user interface and data folder. A test scripts the server and the answers
 * first, then runs the check; a title change made by a check appears only once the posted tasks
 * have run.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/store/encrypted_store.h"
#include "core/update/background_check.h"
#include "core/update/interactive_check.h"
#include "core/update/update_record.h"
#include "core/update/update_status.h"
#include "core/update/window_title.h"
#include "update_fixture.h"

namespace reelnest::update {
namespace {

using test::UiCall;

// The offer made by the check itself, with 6.5.2 as the running version. The status entry words
// its question differently, so a comparison with this text tells which of the two was asked.
const char* const kOffer6_5_3 =
    "نسخه جدید 6.5.3 در دسترس است.\n\nنسخه فعلی: 6.5.2\nنسخه جدید: 6.5.3\n\n"
    "آیا میخواهید آپدیت را دانلود و نصب کنید؟";

// Bodies of 200 answers that are no version text, and what a non-200 answer looks like: both
// checks leave everything as it was.
struct Unanswered {
  int status;
  std::string body;
};
// The two error statuses carry a body that would otherwise count as a newer version, so the status
// must be judged as well as the body. The sixty-five sevens are digits throughout, so looking at
// the kind of characters alone would not reject them.
const std::vector<Unanswered> NO_VERSION_ANSWERS = {
    {404, "6.5.3"},
    {500, "6.5.3"},
    {200, "<!DOCTYPE html>\n<html><body>Not here</body></html>\n"},
    {200, "../../../etc/passwd"},
    {200, ""},
    {200, std::string(65, '7')},
    {200, "6.\n"},       // cut off: reads as older than 6.5.2
    {200, "6.5.3beta"},  // text after the version: reads as newer
};

using BackgroundCheck = UpdateFixture;

// Two effects are kept apart here: the record is on disk when the check returns, while the title
// change is merely handed to the event loop as one posted task.
TEST_F(BackgroundCheck, ANewerVersionIsRecordedAndMarksTheTitleFromTheEventLoop) {
  serve_version("6.5.3\n");
  EXPECT_TRUE(check_updates_in_background(services()));

  const store::Json expected = store::Json::parse(
      R"({"available": true, "current_version": "6.5.2", "new_version": "6.5.3",)"
      R"( "timestamp": "2026-03-14 15:09:26"})");
  // The loaded value is an optional, and an empty one compares unequal to the expected JSON. A
  // missing record therefore fails this line without being dereferenced.
  EXPECT_EQ(store::load_encrypted_file(app_.context(), "update_info.json"), expected);
  EXPECT_EQ(ui_.calls(), (std::vector<UiCall>{{"post", "", ""}})) << "the title waits for the loop";
  // The scripted interface holds posted tasks back until this call, which stands in for the event
  // loop. A title set directly by the check would already have shown up in the calls compared
  // above.
  ui_.run_posted_tasks();
  EXPECT_EQ(ui_.calls_of("title"), (std::vector<UiCall>{{"title", "", "Reelnest 🎬 🔄"}}));
}

TEST_F(BackgroundCheck, FindingItAgainRewritesTheRecordWithTheNewTime) {
  store_record("6.5.3");
  // Twenty-five hours change both the day and the hour: 15:09:26 on the 14th becomes 16:09:26 on
  // the 15th. A record that kept its old time, or took over only part of the new one, would not
  // match.
  app_.clock().advance(std::chrono::hours(25));
  serve_version("6.5.4");
  EXPECT_TRUE(check_updates_in_background(services()));
  const auto record = store::load_encrypted_file(app_.context(), "update_info.json");
  // Stops the test when no record can be loaded, because the next lines dereference the optional.
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["new_version"], "6.5.4");
  EXPECT_EQ((*record)["timestamp"], "2026-03-15 16:09:26");
}

TEST_F(BackgroundCheck, AVersionThatIsNotNewerDeletesTheRecordAndClearsTheMarker) {
  for (const char* body : {"6.5.2\n", "6.10.0", "6.5.1"}) {
    // Each round deletes the record, so it has to be stored again, or the later rounds would find
    // nothing to delete and prove nothing.
    store_record("6.5.3");
    serve_version(body);
    EXPECT_FALSE(check_updates_in_background(services())) << body;
    EXPECT_FALSE(std::filesystem::exists(record_file())) << body;
    ui_.run_posted_tasks();
    // The calls pile up over the rounds, so the last title is the one that belongs to this body.
    EXPECT_EQ(ui_.calls_of("title").back().text, "Reelnest 🎬") << body;
  }
}

TEST_F(BackgroundCheck, NoVersionAnswerOrFailureLeavesRecordAndTitleAndShowsNothing) {
  store_record("6.5.3");
  // The raw file text is kept for the comparison at the end, so the record is checked as it lies
  // on disk and not just for its decoded fields.
  const std::string stored = test::read_text(record_file());
  for (const Unanswered& answer : NO_VERSION_ANSWERS) {
    serve_version(answer.body, answer.status);
    EXPECT_FALSE(check_updates_in_background(services())) << answer.body;
  }
  settings_.update_url = "http://127.0.0.1:1/updates";  // nobody listens
  EXPECT_FALSE(check_updates_in_background(services()));

  EXPECT_EQ(test::read_text(record_file()), stored);
  // An empty list also rules out a "post" call, so no title change is left waiting in the event
  // loop either.
  EXPECT_TRUE(ui_.calls().empty());
  EXPECT_TRUE(app_.log_lines().empty()) << "failures are logged at DEBUG, which is discarded";
}

TEST_F(BackgroundCheck, AnUpdateServerWithoutHttpsIsNeverAsked) {
  settings_.update_url = "http://reelnest.example/updates";
  EXPECT_FALSE(check_updates_in_background(services()));
  // Swaps the four letters "http" for "ftp" and keeps host and port. The address still points at
  // the fake server, which shows that a loopback host does not excuse every scheme, and a request
  // sent there would be counted.
  settings_.update_url = server_.url("/updates").replace(0, 4, "ftp");
  EXPECT_FALSE(check_updates_in_background(services()));
  EXPECT_EQ(server_.total_requests(), 0);
  EXPECT_TRUE(ui_.calls().empty());
}

// Calls the title function directly, so its changes are recorded at once and no posted tasks need
// to run. The four calls see, in this order, no record, an available one, one marked unavailable
// and a file that cannot be decoded; only the second sets the marker.
TEST_F(BackgroundCheck, TheTitleFollowsOnlyAReadableAvailableRecord) {
  update_title(app_.context(), ui_);
  store_record("6.5.3");
  update_title(app_.context(), ui_);
  store::Json unavailable = make_update_record(app_.context(), "6.5.3");
  unavailable["available"] = false;
  store::save_encrypted_file(app_.context(), "update_info.json", unavailable);
  update_title(app_.context(), ui_);
  test::write_text(record_file(), "not a token");
  update_title(app_.context(), ui_);
  EXPECT_EQ(ui_.calls(), (std::vector<UiCall>{{"title", "", "Reelnest 🎬"},
                                              {"title", "", "Reelnest 🎬 🔄"},
                                              {"title", "", "Reelnest 🎬"},
                                              {"title", "", "Reelnest 🎬"}}));
}

using InteractiveCheck = UpdateFixture;

// The trailing line break in "6.5.2\r\n" must not make the version differ from the running one.
// All three bodies lead to the same dialog, hence three equal calls.
TEST_F(InteractiveCheck, AVersionThatIsNotNewerSaysSoAndAMissingAnswerShowsNothing) {
  for (const char* body : {"6.5.2", "6.5.2\r\n", "6.5.1"}) {
    serve_version(body);
    EXPECT_FALSE(check_for_updates(services())) << body;
  }
  EXPECT_EQ(ui_.calls(),
            std::vector<UiCall>(3, {"info", "وضعیت آپدیت", "شما آخرین نسخه را دارید"}));
  // The calls of the three rounds above are still in the list, so silence after the 404 means that
  // its length does not grow.
  const std::size_t before = ui_.calls().size();
  serve_version("6.5.3", 404);
  EXPECT_FALSE(check_for_updates(services()));
  EXPECT_EQ(ui_.calls().size(), before);
}

// The result says that a newer version exists, not that it was installed: the check returns true
// although it only shows a message.
TEST_F(InteractiveCheck, WhereThePackageManagerOwnsTheProgramANewerVersionIsOnlyAnnounced) {
  target_.package_managed = true;
  serve_version("6.5.3");
  // The archive is on offer so that a wrongly started download would succeed and be seen, both in
  // the request count and in the program file.
  serve_archive("6.5.3", {{"reelnest", "new program"}});
  EXPECT_TRUE(check_for_updates(services()));
  EXPECT_EQ(ui_.calls(), (std::vector<UiCall>{{"info", "آپدیت جدید 🔄",
                                               "نسخه جدید 6.5.3 در دسترس است.\n\n"
                                               "نسخه جدید را با مدیر بسته نصب کنید"}}));
  EXPECT_EQ(server_.request_count(archive_path_on_server("6.5.3")), 0);
  EXPECT_EQ(test::read_text(program()), "old program");
}

// Here the user asked for the check, so an unusable answer is reported, whereas the background
// check passes over the same "6.5.3beta" in silence. The same text must reach the user interface
// and, at ERROR level, the log file, once for each body.
TEST_F(InteractiveCheck, AnAnswerThatIsNoVersionTextIsAnErrorLineNotAnOffer) {
  const std::string error = "خطا در بررسی آپدیت: پاسخ سرور آپدیت شماره نسخه معتبری نیست";
  std::vector<UiCall> lines;
  for (const char* body :
       {"<html><head><title>Welcome</title></head></html>", "6.", "6.5.3-", "6.5.3beta"}) {
    serve_version(body);
    EXPECT_FALSE(check_for_updates(services())) << body;
    lines.push_back({"log", "", error});
  }
  EXPECT_EQ(ui_.calls(), lines);
  EXPECT_EQ(log_messages_at(app_, "ERROR"), std::vector<std::string>(lines.size(), error));
}

TEST_F(InteractiveCheck, AnUpdateServerWithoutHttpsIsRefusedWithAnErrorLine) {
  settings_.update_url = "http://reelnest.example/updates";
  EXPECT_FALSE(check_for_updates(services()));
  ASSERT_EQ(ui_.log_lines().size(), 1u);
  // The address in the message ends in /version.txt, so what is judged and shown is the full
  // request address and not just the configured base.
  EXPECT_EQ(ui_.log_lines()[0],
            "خطا در بررسی آپدیت: آدرس سرور آپدیت باید HTTPS باشد: "
            "http://reelnest.example/updates/version.txt");
}

TEST_F(InteractiveCheck, AnUnreachableServerIsReportedInTheOperationLog) {
  settings_.update_url = "http://127.0.0.1:1/updates";
  EXPECT_FALSE(check_for_updates(services()));
  ASSERT_EQ(ui_.log_lines().size(), 1u);
  // Only the start of the line is fixed; the rest of the message is left open and is printed if
  // the check fails.
  EXPECT_TRUE(ui_.log_lines()[0].starts_with("خطا در بررسی آپدیت: ")) << ui_.log_lines()[0];
  EXPECT_EQ(log_messages_at(app_, "ERROR").size(), 1u);
  EXPECT_EQ(ui_.calls().size(), 1u) << "no dialog";
}

// A server that accepts the request and never answers gets the short connection message, without
// the prefix used for other errors.
TEST_F(InteractiveCheck, ASilentServerIsAConnectionProblemAfterTheTimeOut) {
  serve_version("6.5.3");
  server_.drop_path("/updates/version.txt");
  app_.waits().interactive_update_timeout = std::chrono::milliseconds(300);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(check_for_updates(services()));
  const auto waited = std::chrono::steady_clock::now() - started;
  // The lower bound proves that the check really waited for the answer. The upper bound leaves a
  // slow machine some room but would not fit four waits of 300 ms.
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  EXPECT_LT(waited, std::chrono::milliseconds(1000));
  EXPECT_EQ(ui_.log_lines(), std::vector<std::string>{"خطا در اتصال به سرور آپدیت"});
}

TEST_F(InteractiveCheck, AVersionAnswerTricklingInEndsAtTheDeadline) {
  test::FakeRoute route;
  // The answer has 105 bytes, which at 50 ms each take more than five seconds. A time-out that
  // starts again with each byte would never fire, so only a deadline for the whole answer can end
  // it after 600 ms. The version stands at the end and has not arrived by then.
  route.body = std::string(100, ' ') + "6.5.3";
  route.content_type = "text/plain";
  route.trickle = std::chrono::milliseconds(50);  // each byte well inside the read time-out
  server_.serve("/updates/version.txt", route);
  app_.waits().update_check_deadline = std::chrono::milliseconds(600);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(check_for_updates(services()));
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_GE(waited, std::chrono::milliseconds(550));
  EXPECT_LT(waited, std::chrono::milliseconds(2500));
  EXPECT_EQ(ui_.log_lines(), std::vector<std::string>{"خطا در اتصال به سرور آپدیت"});
}

TEST_F(InteractiveCheck, ARedirectOffTheVerifiedChannelIsRefusedBeforeItIsFollowed) {
  // The fake server is the program's proxy too, so it would see the request to the other host.
  app_.http().proxy = server_.base_url();
  server_.redirect("/updates/version.txt", "http://reelnest.example/version.txt");
  test::FakeRoute elsewhere;
  // A followed redirect would find a valid newer version here and end in an offer. The refusal is
  // thus not a side effect of a failed second request.
  elsewhere.body = "6.5.3";
  server_.serve("/version.txt", elsewhere);
  EXPECT_FALSE(check_for_updates(services()));
  // One request for the first address and none for the second show that the target is judged
  // before anything is sent to it.
  EXPECT_EQ(server_.request_count("/updates/version.txt"), 1);
  EXPECT_EQ(server_.request_count("/version.txt"), 0);
  EXPECT_EQ(ui_.log_lines(),
            std::vector<std::string>{"خطا در بررسی آپدیت: آدرس سرور آپدیت باید HTTPS باشد: "
                                     "http://reelnest.example/version.txt"});
}

TEST_F(InteractiveCheck, DecliningOffersTheSiteAndDownloadsNothing) {
  serve_version("6.5.3");
  // Answers are used up in the order they are queued: no to the download, then yes to opening the
  // site.
  ui_.answer_next(false);
  ui_.answer_next(true);
  // Still true after a no, because the result tells whether a newer version was found.
  EXPECT_TRUE(check_for_updates(services()));
  EXPECT_EQ(
      ui_.calls(),
      (std::vector<UiCall>{{"ask", "آپدیت جدید 🔄", kOffer6_5_3},
                           {"ask", "باز کردن سایت", "آیا میخواهید به سایت reelnest.example بروید؟"},
                           {"open_url", "", "https://reelnest.example/reelnest"}}));
  EXPECT_EQ(server_.request_count(archive_path_on_server("6.5.3")), 0);

  // Declining once does not silence the offer: the second check asks both questions again. The
  // count of one below is the page opened in the first round.
  ui_.answer_next(false);
  ui_.answer_next(false);
  EXPECT_TRUE(check_for_updates(services()));
  EXPECT_EQ(ui_.calls_of("open_url").size(), 1u);
}

// Follows the whole path once: offer, download, unpacking, replacement and cleaning up. The record
// goes away because the stored version is now installed, and with it the marker in the title.
TEST_F(InteractiveCheck, AcceptingDownloadsInstallsAndClearsTheRecord) {
  store_record("6.5.3");
  serve_version("6.5.3");
  serve_archive("6.5.3", {{"reelnest", "new program"}, {"readme.txt", "notes"}});
  ui_.answer_next(true);
  EXPECT_TRUE(check_for_updates(services()));

  EXPECT_EQ(ui_.log_lines(),
            (std::vector<std::string>{"شروع دانلود آپدیت...", "دانلود آپدیت کامل شد",
                                      "آپدیت با موفقیت نصب شد"}));
  EXPECT_EQ(ui_.calls_of("info"),
            (std::vector<UiCall>{
                {"info", "آپدیت کامل", "آپدیت با موفقیت نصب شد. برنامه را مجدداً اجرا کنید."}}));
  EXPECT_EQ(test::read_text(program()), "new program");
  EXPECT_EQ(test::read_text(program_dir_.path() / "reelnest.backup"), "old program");
  EXPECT_FALSE(std::filesystem::exists(record_file()));
  EXPECT_FALSE(std::filesystem::exists(archive_file("6.5.3")));
  EXPECT_FALSE(std::filesystem::exists(app_.app_data_dir() / "update_temp"));
  // The title must not change before the event loop runs, even though the installation has already
  // finished.
  EXPECT_TRUE(ui_.calls_of("title").empty());
  ui_.run_posted_tasks();
  EXPECT_EQ(ui_.calls_of("title"), (std::vector<UiCall>{{"title", "", "Reelnest 🎬"}}));
}

TEST_F(InteractiveCheck, AMissingArchiveOffersAManualDownload) {
  serve_version("6.5.3");
  // The first yes accepts the update, the second accepts the manual download that is offered once
  // fetching the archive has failed.
  ui_.answer_next(true);
  ui_.answer_next(true);
  EXPECT_TRUE(check_for_updates(services()));
  const std::vector<UiCall> calls = ui_.calls();
  // The iterator three places before the end needs at least three calls to be valid; the fourth is
  // the offer that came before them.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(
      std::vector<UiCall>(calls.end() - 3, calls.end()),
      (std::vector<UiCall>{{"error", "خطا", "خطا در دانلود آپدیت"},
                           {"ask", "دانلود دستی", "آیا میخواهید به سایت بروید و دستی دانلود کنید؟"},
                           {"open_url", "", "https://reelnest.example/reelnest"}}));
  // The download fails before a progress window opens, so the user sees the error box alone.
  EXPECT_TRUE(ui_.calls_of("download_window").empty());
  EXPECT_EQ(test::read_text(program()), "old program");
}

TEST_F(InteractiveCheck, ACancelledDownloadEndsQuietly) {
  serve_version("6.5.3");
  serve_archive("6.5.3", {{"reelnest", "new program"}});
  ui_.answer_next(true);
  // Tying the cancel to the log line, not to a delay, makes it fall at the same point of the
  // download in every run.
  ui_.stop_when_logged("شروع دانلود آپدیت...");  // the user cancels as the download begins
  EXPECT_TRUE(check_for_updates(services()));
  EXPECT_EQ(ui_.log_lines(), (std::vector<std::string>{"شروع دانلود آپدیت...",
                                                       "⏹ دانلود آپدیت لغو شد"}));
  EXPECT_TRUE(ui_.calls_of("error").empty()) << "no error box, no offer of a manual download";
  // The single question is the update offer itself.
  EXPECT_EQ(ui_.calls_of("ask").size(), 1u);
  EXPECT_EQ(test::read_text(program()), "old program");
  EXPECT_FALSE(std::filesystem::exists(archive_file("6.5.3")));
}

// The download succeeds here and the installation fails, so no manual download is offered. The
// record stays because the newer version is still not installed, and without a post call the title
// keeps its state. The unusable archive is removed.
TEST_F(InteractiveCheck, AnArchiveWithoutTheProgramIsAnInstallError) {
  store_record("6.5.3");
  serve_version("6.5.3");
  serve_archive("6.5.3", {{"readme.txt", "notes"}});
  ui_.answer_next(true);
  EXPECT_TRUE(check_for_updates(services()));
  EXPECT_EQ(ui_.calls().back(), (UiCall{"error", "خطا", "خطا در نصب آپدیت"}));
  EXPECT_TRUE(std::filesystem::exists(record_file()));
  EXPECT_FALSE(std::filesystem::exists(archive_file("6.5.3")));
  EXPECT_TRUE(ui_.calls_of("post").empty());
}

using StatusEntry = UpdateFixture;

// The entry relies on the stored record alone. A missing file, one that cannot be decoded and a
// record marked unavailable all count as being up to date, and the server is not asked in any of
// these cases.
TEST_F(StatusEntry, WithoutAnAvailableRecordTheProgramIsCurrent) {
  check_update_status(services());
  test::write_text(record_file(), "garbage");
  check_update_status(services());
  store::Json unavailable = make_update_record(app_.context(), "6.5.3");
  unavailable["available"] = false;
  store::save_encrypted_file(app_.context(), "update_info.json", unavailable);
  check_update_status(services());
  const UiCall current{"info", "وضعیت آپدیت", "برنامه بهروز است! 🎉"};
  EXPECT_EQ(ui_.calls(), (std::vector<UiCall>{current, current, current}));
  EXPECT_EQ(server_.total_requests(), 0);
}

// The stored version is only a hint: after a yes the check fetches the version again and makes its
// own offer, so the user answers twice before a download would start.
TEST_F(StatusEntry, AStoredVersionIsOfferedAndYesRunsTheCheckWhichAsksAgain) {
  store_record("6.5.3");
  serve_version("6.5.3");
  ui_.answer_next(true);   // the status question
  ui_.answer_next(false);  // the check's own offer
  ui_.answer_next(false);  // the site
  check_update_status(services());
  const auto asked = ui_.calls_of("ask");
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0], (UiCall{"ask", "آپدیت جدید 🔄",
                              "نسخه جدید 6.5.3 در دسترس است!\n\nنسخه فعلی: 6.5.2\nنسخه جدید: "
                              "6.5.3\n\nآیا میخواهید آپدیت را دانلود کنید؟"}));
  EXPECT_EQ(asked[1], (UiCall{"ask", "آپدیت جدید 🔄", kOffer6_5_3}));
  EXPECT_EQ(server_.request_count("/updates/version.txt"), 1);
}

// One call and no request: a no ends the entry before the interactive check starts, so the
// question about the site does not follow either.
TEST_F(StatusEntry, NoToTheStoredVersionAsksNothingMore) {
  store_record("6.5.3");
  ui_.answer_next(false);
  check_update_status(services());
  EXPECT_EQ(ui_.calls().size(), 1u);
  EXPECT_EQ(server_.total_requests(), 0);
}

}  // namespace
}  // namespace reelnest::update
