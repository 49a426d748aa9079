#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/telegram/posting_queue.h"
#include "core/telegram/title_post.h"
#include "telegram_fixture.h"
#include "trickling_server.h"

namespace reelnest::telegram {
namespace {

using test_support::TelegramFixture;

constexpr const char* CHANNEL = "@filmchannel";

// The album may be in the channel already: sending it again could post it twice.
TEST(PostTitle, ASendWhoseAnswerDoesNotComeIsUnknownAndNotSentAgain) {
  using namespace std::chrono_literals;
  TelegramFixture f;
  const test_support::TricklingServer silent("HTTP/1.1 200 OK\r\n", "X-Wait: 1\r\n", 20ms, 11);
  BotConnection connection = f.connection();
  connection.api_base = silent.base_url();
  connection.shortest_deadline = 1000ms;
  BotApiClient client(connection);
  try {
    post_title(f.app.context(), client, CHANNEL, TitlePost{"tt1", "", "متن", {}, {}});
    ADD_FAILURE() << "no failure";
  } catch (const PostFailure& failure) {
    EXPECT_EQ(failure.cause(), PostFailureCause::outcome_unknown);
    EXPECT_TRUE(std::string(failure.what()).starts_with("نامعلوم: شاید ارسال شده باشد"))
        << failure.what();
  }
  EXPECT_EQ(silent.requests(), 1);
  EXPECT_NE(f.log_text().find(" - ERROR - ارسال به کانال تلگرام ناموفق: tt1: نامعلوم"),
            std::string::npos);
}

// A post that may be in the channel is not kept for later, and a copy kept earlier is dropped:
// sending it again could post it twice.
TEST(PostingQueue, ASendOfUnknownOutcomeIsNotKeptPending) {
  using namespace std::chrono_literals;
  TelegramFixture f;
  const test_support::TricklingServer silent("HTTP/1.1 200 OK\r\n", "X-Wait: 1\r\n", 20ms, 11);
  BotConnection connection = f.connection();
  connection.api_base = silent.base_url();
  connection.shortest_deadline = 1000ms;
  PostedRecord record(f.app.context());
  record.keep_pending({"tt1", "sub", "متن", {}, {}}, CHANNEL, "تعویق");
  PostReport report;
  {
    PostingQueue queue(f.app.context(), record, 1ms);
    queue.enqueue(PostJob{{connection, CHANNEL},
                          {"tt1", "sub", "متن", {}, {}},
                          false,
                          [&report](const PostReport& done) { report = done; },
                          {}});
    queue.wait_until_idle();
  }
  EXPECT_TRUE(report.outcome_unknown);
  EXPECT_TRUE(record.pending().empty());
  EXPECT_FALSE(record.find("tt1", CHANNEL));
}

}  // namespace
}  // namespace reelnest::telegram
