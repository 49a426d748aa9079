#include "core/telegram/pending_posts.h"

#include <gtest/gtest.h>

#include <mutex>

#include "core/store/data_store.h"
#include "telegram_fixture.h"

namespace reelnest::telegram {
namespace {

using namespace std::chrono_literals;
using test_support::TelegramFixture;

constexpr const char* CHANNEL = "@filmchannel";

using test_support::Reports;

PostJob job_for(const TelegramFixture& f, TitlePost post, Reports& reports) {
  return PostJob{{f.connection(), CHANNEL}, std::move(post), false, reports.collector(), {}};
}

// The codes in the document's "posts" member, read as a version that knows only that member
// reads it.
std::vector<std::string> codes_an_older_reader_sees(const TelegramFixture& f) {
  std::vector<std::string> codes;
  const store::Json document = f.app.context().store->read(store::POSTED_RECORD);
  for (const store::Json& entry : document.at("posts")) {
    codes.push_back(entry.at("imdb_id").get<std::string>());
  }
  return codes;
}

// A flood wait longer than the queue waits postpones the post and the one after it (cut short
// by the interrupt): both are kept as they were, with their channel, and are not posted ones.
TEST(PendingPosts, PostponedPostsAreKeptWithTheirChannelAndAreNotPosted) {
  TelegramFixture f;
  PostedRecord record(f.app.context());
  Reports reports;
  const auto poster = f.write_image("The Matrix_1.jpg", 20, 30);
  f.api.queue_refusal("sendPhoto", 429, "Too Many Requests: retry after 120", 120);
  {
    PostingQueue queue(f.app.context(), record, 1ms);
    queue.enqueue(job_for(f, {"tt0133093", "dub", "متن *ماتریکس*", poster, {}}, reports));
    queue.enqueue(job_for(f, {"tt0089218", "sub", "گونیز", {}, {}}, reports));
    while (f.api.requests().empty()) {
      std::this_thread::sleep_for(5ms);
    }
    queue.interrupt();
    queue.wait_until_idle();
  }
  ASSERT_EQ(reports.list.size(), 2u);
  EXPECT_TRUE(reports.list[0].postponed && reports.list[1].postponed);

  const std::vector<PendingPost> pending = record.pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].chat_id, CHANNEL);
  EXPECT_EQ(pending[0].post.imdb_code, "tt0133093");
  EXPECT_EQ(pending[0].post.mode, "dub");
  EXPECT_EQ(pending[0].post.text, "متن *ماتریکس*");
  EXPECT_EQ(pending[0].post.poster, poster);
  EXPECT_FALSE(pending[0].post.info_poster);
  EXPECT_EQ(pending[1].post.imdb_code, "tt0089218");
  EXPECT_EQ(pending[1].reason, POSTING_STOPPED_TEXT);
  EXPECT_FALSE(record.find("tt0133093", CHANNEL));
  EXPECT_TRUE(codes_an_older_reader_sees(f).empty());

  // Postponed again, a title stays pending once, with the newer text.
  record.keep_pending({"tt0089218", "sub", "گونیز ۲", {}, {}}, CHANNEL, "دوباره");
  ASSERT_EQ(record.pending().size(), 2u);
  EXPECT_EQ(record.pending()[1].post.text, "گونیز ۲");
}

// Sending the pending posts: each goes to its own channel as kept, and those that go are no
// longer pending but posted; one that fails stays. A post the channel has meanwhile is skipped
// and dropped.
TEST(PendingPosts, SendingThemPostsEachAsKeptAndClearsThoseThatWent) {
  TelegramFixture f;
  PostedRecord record(f.app.context());
  record.add({"tt0000001", "sub", "قبلی", {}, {}}, CHANNEL, PostedMessages{{7}, ""});
  record.keep_pending({"tt0133093", "dub", "متن *ماتریکس*", {}, {}}, CHANNEL, "تعویق");
  record.keep_pending({"tt0000001", "sub", "قبلی", {}, {}}, CHANNEL, "تعویق");
  record.keep_pending({"tt0089218", "sub", "گونیز", {}, {}}, "@otherchannel", "تعویق");
  f.api.queue_refusal("sendMessage", 400, "Bad Request: PHOTO_INVALID_DIMENSIONS");
  Reports reports;
  {
    PostingQueue queue(f.app.context(), record, 1ms);
    // The first send fails, so the order of the channels shows in what is left.
    EXPECT_EQ(enqueue_pending_posts(queue, record, f.connection(), false, reports.collector()), 3u);
    queue.wait_until_idle();
  }
  const auto requests = f.api.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].fields.at("chat_id"), CHANNEL);
  EXPECT_EQ(requests[0].fields.at("text"), "متن ماتریکس");  // the bold markup as entities
  EXPECT_EQ(requests[1].fields.at("chat_id"), "@otherchannel");
  ASSERT_EQ(reports.list.size(), 3u);
  EXPECT_EQ(reports.list[0].result, PostResult::failed);
  EXPECT_EQ(reports.list[1].result, PostResult::skipped);
  EXPECT_EQ(reports.list[2].result, PostResult::posted);

  const std::vector<PendingPost> left = record.pending();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].post.imdb_code, "tt0133093");
  EXPECT_TRUE(record.find("tt0089218", "@otherchannel"));
  EXPECT_EQ(codes_an_older_reader_sees(f), (std::vector<std::string>{"tt0000001", "tt0089218"}));
}

// An older version's document holds "posts" alone; the record reads it and a pending post added
// to it leaves that member as it was.
TEST(PendingPosts, AnOlderDocumentKeepsItsPostsWhenAPostIsKeptPending) {
  TelegramFixture f;
  const store::Json older = {
      {"posts", {{{"imdb_id", "tt1"}, {"chat_id", CHANNEL}, {"message_ids", {3}}}}}};
  f.app.context().store->update(store::POSTED_RECORD, [&](store::Json& document) {
    document = older;
    return true;
  });
  PostedRecord record(f.app.context());
  EXPECT_TRUE(record.pending().empty());
  record.keep_pending({"tt2", "sub", "متن", {}, {}}, CHANNEL, "تعویق");
  const store::Json document = f.app.context().store->read(store::POSTED_RECORD);
  EXPECT_EQ(document.at("posts"), older.at("posts"));
  EXPECT_TRUE(record.find("tt1", CHANNEL));
  EXPECT_FALSE(record.find("tt2", CHANNEL));
  EXPECT_EQ(record.pending().size(), 1u);
}

}  // namespace
}  // namespace reelnest::telegram
