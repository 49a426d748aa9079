/*
 * Runs a PostingQueue against the fake Bot API and checks each job from three sides: the requests
 * that arrived, the reports handed back and what PostedRecord holds afterwards. A test scripts
 * refusals or answers on the fake, enqueues jobs made by job_for, and calls wait_until_idle before
 * it reads reports.list, since that read takes no lock. The collectors point at the test's own
 * Reports, so it is declared before the queue and outlives it.
 */
#include "core/telegram/posting_queue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "core/store/atomic_file.h"
#include "telegram_fixture.h"

namespace reelnest::telegram {
namespace {

using namespace std::chrono_literals;
using test_support::TelegramFixture;

using test_support::Reports;

// The code overwrites the one in the post, which is why the tests leave that field empty. The
// collector keeps a pointer to reports, so reports must live until the queue has finished with the
// job. The status callback stays empty; a test that wants the waiting lines sets it on the
// returned job.
PostJob job_for(const TelegramFixture& f, const std::string& code, TitlePost post, Reports& reports,
                bool repost = false) {
  post.imdb_code = code;
  return PostJob{
      {f.connection(), "@filmchannel"}, std::move(post), repost, reports.collector(), {}};
}

// The gap is counted per message, not per post: with 150 ms a message, the album of two images
// holds the next post back 300 ms and a text post holds it back 150 ms. The times compared are
// those at which the fake received the requests.
TEST(PostingQueue, PostsInOrderPacedByTheMessagesEachPostSent) {
  TelegramFixture f;
  PostedRecord record(f.app.context());
  Reports reports;
  const auto poster = f.write_image("p.jpg", 20, 30);
  const auto info = f.write_image("c.jpg", 30, 20);
  {
    PostingQueue queue(f.app.context(), record, 150ms);
    queue.enqueue(job_for(f, "tt1", {"", "sub", "اول", poster, info}, reports));  // 2 messages
    queue.enqueue(job_for(f, "tt2", {"", "sub", "دوم", {}, {}}, reports));        // 1 message
    queue.enqueue(job_for(f, "tt3", {"", "sub", "سوم", {}, {}}, reports));
    queue.wait_until_idle();
  }
  const auto requests = f.api.requests();
  ASSERT_EQ(f.api.methods(),
            (std::vector<std::string>{"sendMediaGroup", "sendMessage", "sendMessage"}));
  EXPECT_EQ(requests[1].fields.at("text"), "دوم");
  EXPECT_EQ(requests[2].fields.at("text"), "سوم");
  EXPECT_GE(requests[1].received - requests[0].received, 300ms);  // the album counted two
  EXPECT_GE(requests[2].received - requests[1].received, 150ms);
  ASSERT_EQ(reports.list.size(), 3u);
  EXPECT_EQ(reports.list[0].imdb_code, "tt1");
  EXPECT_EQ(reports.list[0].result, PostResult::posted);
  // The link names one message even for an album: here 100, the first id the fake gives out.
  EXPECT_EQ(reports.list[0].line, "📤 در کانال تلگرام ارسال شد: tt1 https://t.me/filmchannel/100");
  EXPECT_EQ(reports.list[2].imdb_code, "tt3");
}

// Three jobs for one title and channel: the first is sent, the second finds the record's entry and
// is skipped, and the third goes out again because it asks for a repost.
TEST(PostingQueue, ATitleAlreadyPostedIsSkippedUnlessRepostIsAsked) {
  TelegramFixture f;
  PostedRecord record(f.app.context());
  Reports reports;
  PostingQueue queue(f.app.context(), record, 1ms);
  queue.enqueue(job_for(f, "tt0133093", {"", "sub", "متن", {}, {}}, reports));
  queue.enqueue(job_for(f, "tt0133093", {"", "sub", "متن", {}, {}}, reports));
  queue.enqueue(job_for(f, "tt0133093", {"", "sub", "متن", {}, {}}, reports, true));
  queue.wait_until_idle();
  ASSERT_EQ(reports.list.size(), 3u);
  EXPECT_EQ(reports.list[0].result, PostResult::posted);
  EXPECT_EQ(reports.list[1].result, PostResult::skipped);
  EXPECT_NE(reports.list[1].line.find("قبلاً در کانال تلگرام ارسال شده"), std::string::npos);
  EXPECT_EQ(reports.list[2].result, PostResult::posted);
  // Two requests for three jobs: the skipped one never reached the API.
  EXPECT_EQ(f.api.requests().size(), 2u);

  // The record names the channel, keeps the message ids and is not readable on disk.
  const auto entry = record.find("tt0133093", "@filmchannel");
  ASSERT_TRUE(entry);
  // The first post got id 100 and the repost 101. The entry holds 101 alone, so a repost replaces
  // the ids instead of adding to them.
  EXPECT_EQ((*entry)["message_ids"], store::Json::parse("[101]"));
  EXPECT_EQ((*entry)["link"], "https://t.me/filmchannel/101");
  // An entry counts for its title and channel together, so the same title may still go to another
  // channel.
  EXPECT_FALSE(record.find("tt0133093", "@otherchannel"));
  const std::string file = test::read_text(f.app.app_data_dir() / POSTED_RECORD_FILE);
  EXPECT_EQ(file.find("tt0133093"), std::string::npos);
  bool logged = false;
  for (const std::string& message : f.app.log_messages()) {
    logged = logged || message.find("قبلاً در کانال تلگرام ارسال شده است") != std::string::npos;
  }
  EXPECT_TRUE(logged);
}

TEST(PostingQueue, AFailureIsReportedForItsTitleAndTheNextOneStillGoes) {
  TelegramFixture f;
  PostedRecord record(f.app.context());
  Reports reports;
  // The scripted refusal is used up by one request: tt1 meets it and tt2 gets the fake's normal
  // answer. This error concerns the one post, so the channel stays open to later ones.
  f.api.queue_refusal("sendMessage", 400, "Bad Request: PHOTO_INVALID_DIMENSIONS");
  PostingQueue queue(f.app.context(), record, 1ms);
  queue.enqueue(job_for(f, "tt1", {"", "sub", "متن", {}, {}}, reports));
  queue.enqueue(job_for(f, "tt2", {"", "sub", "متن", {}, {}}, reports));
  queue.wait_until_idle();
  ASSERT_EQ(reports.list.size(), 2u);
  EXPECT_EQ(reports.list[0].result, PostResult::failed);
  // Searching with rfind from position 0 tests the start of the line only; what follows the fixed
  // words is free to vary.
  EXPECT_EQ(reports.list[0].line.rfind(
                "❌ ارسال به کانال تلگرام ناموفق (tt1): تلگرام درخواست را نپذیرفت", 0),
            0u)
      << reports.list[0].line;
  EXPECT_EQ(reports.list[1].result, PostResult::posted);
  EXPECT_FALSE(record.find("tt1", "@filmchannel"));
}

// A bot or channel refused for good fails every later post to it at once, not one request per
// title; another bot or channel still gets its posts.
TEST(PostingQueue, ARefusalForGoodStopsThePostsToThatBotAndChannel) {
  TelegramFixture f;
  PostedRecord record(f.app.context());
  Reports reports;
  // Only one refusal is scripted, yet tt3 must fail too: its failure has to come from what the
  // queue remembers of tt1, not from a second answer.
  f.api.queue_refusal("sendMessage", 400, "Bad Request: chat not found");
  PostingQueue queue(f.app.context(), record, 1ms);
  queue.enqueue(job_for(f, "tt1", {"", "sub", "متن", {}, {}}, reports));
  PostJob no_token = job_for(f, "tt2", {"", "sub", "متن", {}, {}}, reports);
  // Without a token this job fails before any request is made. It stands between tt1 and tt3 to
  // show that its own error does not replace the reason remembered for the real bot.
  no_token.target.connection.token.clear();
  queue.enqueue(std::move(no_token));
  queue.enqueue(job_for(f, "tt3", {"", "sub", "متن", {}, {}}, reports));
  PostJob other_channel = job_for(f, "tt4", {"", "sub", "متن", {}, {}}, reports);
  other_channel.target.chat_id = "@otherchannel";
  queue.enqueue(std::move(other_channel));
  queue.wait_until_idle();
  ASSERT_EQ(reports.list.size(), 4u);
  EXPECT_NE(reports.list[0].line.find("کانال پیدا نشد"), std::string::npos);
  EXPECT_NE(reports.list[1].line.find("توکن ربات تلگرام تنظیم نشده است"), std::string::npos);
  EXPECT_EQ(reports.list[2].result, PostResult::failed);
  EXPECT_NE(reports.list[2].line.find("نپذیرفته است: کانال پیدا نشد"), std::string::npos)
      << reports.list[2].line;
  EXPECT_EQ(reports.list[3].result, PostResult::posted);
  // The two requests are those of tt1 and tt4; tt2 and tt3 failed without one.
  EXPECT_EQ(f.api.methods(), (std::vector<std::string>{"sendMessage", "sendMessage"}));
  EXPECT_NE(f.log_text().find(" - ERROR - ارسال به کانال تلگرام انجام نشد: tt3: "),
            std::string::npos);
}

// Telegram's flood wait covers the bot: the next title waits it out (its line says so) instead
// of going 3 s later and being refused; Ctrl+C ends that wait at once, the post not sent.
TEST(PostingQueue, AFloodWaitHoldsTheNextPostUntilItPassesOrIsInterrupted) {
  TelegramFixture f;
  PostedRecord record(f.app.context());
  Reports reports;
  f.api.queue_refusal("sendMessage", 429, "Too Many Requests: retry after 120", 120);
  // Declared before the queue, because the status callback uses all three from the queue's thread
  // and they must outlive it.
  std::mutex mutex;
  std::condition_variable told;
  std::vector<std::string> lines;
  PostingQueue queue(f.app.context(), record, 1ms);
  queue.enqueue(job_for(f, "tt1", {"", "sub", "اول", {}, {}}, reports));
  PostJob second = job_for(f, "tt2", {"", "sub", "دوم", {}, {}}, reports);
  second.status = [&](const std::string& line) {
    const std::lock_guard lock(mutex);
    lines.push_back(line);
    told.notify_all();
  };
  queue.enqueue(std::move(second));
  {
    std::unique_lock lock(mutex);
    // The 10 s limit makes a missing status line fail the test instead of hanging it.
    ASSERT_TRUE(told.wait_for(lock, 10s, [&] { return !lines.empty(); }));
  }
  // The line shows the seconds left, so one may already have passed between the refusal and the
  // moment tt2 starts to wait.
  EXPECT_TRUE(lines[0] == "⏳ تلگرام ۱۲۰ ثانیه صبر خواست…" ||
              lines[0] == "⏳ تلگرام ۱۱۹ ثانیه صبر خواست…")
      << lines[0];
  const auto interrupted = std::chrono::steady_clock::now();
  queue.interrupt();
  queue.wait_until_idle();
  EXPECT_LT(std::chrono::steady_clock::now() - interrupted, 2s);
  ASSERT_EQ(reports.list.size(), 2u);
  EXPECT_TRUE(reports.list[0].postponed);
  // A postponed post still reports the result failed; the postponed flag is what tells it from a
  // real failure.
  EXPECT_EQ(reports.list[1].result, PostResult::failed);
  EXPECT_TRUE(reports.list[1].postponed);
  EXPECT_EQ(reports.list[1].detail, POSTING_STOPPED_TEXT);
  EXPECT_EQ(f.api.methods(), std::vector<std::string>{"sendMessage"});
  EXPECT_FALSE(record.find("tt2", "@filmchannel"));
}

// An answer that does not show the message sent leaves the title unrecorded, so that the next
// run posts it instead of skipping it for good.
TEST(PostingQueue, AnAnswerWithoutTheMessagesSentIsAFailureAndIsNotRecorded) {
  // Each body says ok with status 200 but gives no usable ids: the result is missing, null or of
  // the wrong type, or the id is absent, zero, a string or out of range (18446744073709551615 is
  // 2^64 - 1, beyond a signed 64-bit integer). An album must answer with an array holding one id
  // for each of its two images, so a lone id or a null beside it fails as well.
  const struct {
    const char* method;
    const char* body;
  } cases[] = {
      {"sendMessage", R"({"ok": true})"},
      {"sendMessage", R"({"ok": true, "result": null})"},
      {"sendMessage", R"({"ok": true, "result": "sent"})"},
      {"sendMessage", R"({"ok": true, "result": {"chat": {"id": -1001234567890}}})"},
      {"sendMessage", R"({"ok": true, "result": {"message_id": 0}})"},
      {"sendMessage", R"({"ok": true, "result": {"message_id": 1e30}})"},
      {"sendMessage", R"({"ok": true, "result": {"message_id": "7"}})"},
      {"sendMessage", R"({"ok": true, "result": {"message_id": 18446744073709551615}})"},
      {"sendMediaGroup", R"({"ok": true, "result": {"message_id": 7}})"},
      {"sendMediaGroup", R"({"ok": true, "result": [{"message_id": 7}]})"},
      {"sendMediaGroup", R"({"ok": true, "result": [{"message_id": 7}, null]})"},
  };
  for (const auto& c : cases) {
    TelegramFixture f;
    PostedRecord record(f.app.context());
    Reports reports;
    // A post goes out as sendMediaGroup only when it has both images, so the album cases write
    // them and the others send text alone.
    const bool album = std::string(c.method) == "sendMediaGroup";
    const TitlePost title{"", "sub", "متن",
                          album ? std::optional(f.write_image("p.jpg", 20, 30)) : std::nullopt,
                          album ? std::optional(f.write_image("c.jpg", 30, 20)) : std::nullopt};
    f.api.queue_answer(c.method, 200, c.body);
    PostingQueue queue(f.app.context(), record, 1ms);
    queue.enqueue(job_for(f, "tt1", title, reports));
    queue.wait_until_idle();
    EXPECT_FALSE(record.find("tt1", "@filmchannel")) << c.body;
    // The scripted answer is spent, so this second try gets a normal one. Had the first try been
    // recorded, the title would come back as skipped instead of posted.
    queue.enqueue(job_for(f, "tt1", title, reports));
    queue.wait_until_idle();
    ASSERT_EQ(reports.list.size(), 2u) << c.body;
    EXPECT_EQ(reports.list[0].result, PostResult::failed) << c.body;
    EXPECT_TRUE(reports.list[0].sent.message_ids.empty()) << c.body;
    EXPECT_NE(reports.list[0].detail.find("پاسخ تلگرام"), std::string::npos)
        << reports.list[0].detail;
    EXPECT_EQ(reports.list[1].result, PostResult::posted) << c.body;
    EXPECT_EQ(f.api.methods(), (std::vector<std::string>{c.method, c.method})) << c.body;
  }
}

// The 60 s gap would hold tt2 for a minute after tt1. Leaving the block destroys the queue during
// that wait, and the 10 s limit shows that the destructor does not sit it out.
TEST(PostingQueue, ClosingCutsAPacingWaitShort) {
  TelegramFixture f;
  PostedRecord record(f.app.context());
  Reports reports;
  const auto started = std::chrono::steady_clock::now();
  {
    PostingQueue queue(f.app.context(), record, 60s);
    queue.enqueue(job_for(f, "tt1", {"", "sub", "متن", {}, {}}, reports));
    queue.enqueue(job_for(f, "tt2", {"", "sub", "متن", {}, {}}, reports));
    // Closing before tt1 has arrived could drop both posts, so the test waits for the first
    // request.
    while (f.api.requests().empty()) {
      std::this_thread::sleep_for(5ms);
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  // The post that was still waiting is not sent on the way out.
  EXPECT_EQ(f.api.requests().size(), 1u);
}

}  // namespace
}  // namespace reelnest::telegram
