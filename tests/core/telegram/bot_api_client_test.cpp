/*
 * Covers how a Bot API call ends when things go wrong, and how an answer is read. The first tests
 * run real calls against a local server that sends its answer in small pieces, and measure the
 * time until the call gives up. The others hand answer bodies straight to the parsing functions,
 * without a network. Failures arrive as BotApiError, whose kind tells a refusal from a network
 * failure, an unusable answer, or a send whose outcome is unknown.
 */
#include "core/telegram/bot_api_client.h"

#include <gtest/gtest.h>

#include "core/telegram/bot_api_answer.h"
#include "core/telegram/bot_api_numbers.h"
#include "support/fake_bot_api.h"
#include "trickling_server.h"

namespace reelnest::telegram {
namespace {

using namespace std::chrono_literals;
using test_support::TricklingServer;

// Calls `method` and returns how long it took to fail, and how.
std::pair<std::chrono::milliseconds, BotApiError> failing_call(
    const BotConnection& connection, const std::string& method = "sendMessage") {
  BotApiClient client(connection);
  // A steady clock, so a change of the system's time cannot bend the measured duration; the client
  // is built before it starts.
  const auto started = std::chrono::steady_clock::now();
  try {
    client.call(method, {{"chat_id", "@filmchannel"}, {"text", "متن"}});
  } catch (const BotApiError& error) {
    return {std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  started),
            error};
  }
  // Not a BotApiError, so a call that succeeds by mistake ends the test instead of passing as a
  // failure that was measured.
  throw std::logic_error("the call did not fail");
}

// Only the two limits under test vary; the other time-outs are the same for each server.
BotConnection connection_to(const TricklingServer& server, std::chrono::milliseconds deadline,
                            net::LowSpeedLimit low_speed) {
  return {server.base_url(), test::FakeBotApi::TOKEN, {}, 2000ms, 5000ms, deadline, low_speed};
}

// A byte every 20 ms: each one resets the read time-out, so only the whole call's bound ends it.
// A send that times out may have reached the channel; a question to Telegram has not changed it.
TEST(BotApiCall, AnAnswerTrickledForEverEndsByTheDeadline) {
  // piece is how many bytes go out at a time: 11 is the whole line "X-Wait: 1" with its line end,
  // so the header stays well formed however long it grows.
  const struct {
    const char* name;
    std::string head;
    std::string trickle;
    std::size_t piece;
    const char* method;
    BotApiErrorKind kind;
  } cases[] = {
      {"header lines", "HTTP/1.1 200 OK\r\n", "X-Wait: 1\r\n", 11, "getChat",
       BotApiErrorKind::network},
      {"body bytes",
       "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000000\r\n\r\n"
       R"({"ok": true, "result": ")",
       "a", 1, "sendMessage", BotApiErrorKind::outcome_unknown},
  };
  for (const auto& c : cases) {
    const TricklingServer server(c.head, c.trickle, 20ms, c.piece);
    // The lowest speed is set to one byte a second over 60 seconds, far below what the server
    // sends, so it cannot end the call before the 1.5-second deadline.
    const auto [took, error] = failing_call(connection_to(server, 1500ms, {1, 60s}), c.method);
    EXPECT_EQ(error.kind(), c.kind) << c.name;
    EXPECT_EQ(std::string(error.what()).starts_with(OUTCOME_UNKNOWN_TEXT),
              c.kind == BotApiErrorKind::outcome_unknown)
        << c.name << ": " << error.what();
    // The message gives whole seconds, rounded up: 1.5 is shown as ۲.
    EXPECT_NE(std::string(error.what()).find("مهلت کل درخواست ۲ ثانیه"), std::string::npos)
        << c.name << ": " << error.what();
    // The lower bound leaves 100 ms for timer inaccuracy; the upper one lies far below the 60
    // seconds of the speed limit.
    EXPECT_GE(took, 1400ms) << c.name;
    EXPECT_LT(took, 4000ms) << c.name;
    // A call that ran out of time is not sent again; a second request could post the message
    // twice.
    EXPECT_EQ(server.requests(), 1) << c.name;
  }
}

TEST(BotApiCall, AnAnswerSlowerThanTheLowestSpeedEndsBeforeItsDeadline) {
  const TricklingServer server("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n", "a",
                               20ms);  // 50 bytes a second
  // The limits change places: 50 bytes a second is below 1024, and the deadline is a minute away,
  // so an end within six seconds can only come from the speed limit.
  const auto [took, error] = failing_call(connection_to(server, 60s, {1024, 1s}), "getMe");
  EXPECT_EQ(error.kind(), BotApiErrorKind::network);
  EXPECT_LT(took, 6000ms);
}

TEST(BotApiCall, AnUploadHasTheTimeItTakesAtFiftyKilobytesASecond) {
  // The result is the larger of the given deadline and the bytes divided by 51200 a second. 3 MiB
  // are 3145728 bytes, which take 61.44 seconds and so outlast the 60; 51712 bytes take 1.01
  // seconds, and the 1.5 stand.
  EXPECT_EQ(call_deadline(60s, 0), 60s);
  EXPECT_EQ(call_deadline(60s, 3 * 1000 * 1000), 60s);  // 58.6 s at that speed
  EXPECT_EQ(call_deadline(60s, 3 * 1024 * 1024), 61440ms);
  EXPECT_EQ(call_deadline(60s, 10 * 1024 * 1024), 204800ms);  // 204.8 s
  EXPECT_EQ(call_deadline(1500ms, 51200 + 512), 1500ms);
}

TEST(BotApiAnswer, NumbersFromTheAnswerAreCheckedBeforeTheyAreUsed) {
  const struct {
    const char* body;
    long code;
    std::optional<std::chrono::seconds> retry_after;
  } refusals[] = {
      {R"({"ok": false, "error_code": 429, "parameters": {"retry_after": 1e30}})", 429, 3600s},
      {R"({"ok": false, "error_code": 429, "parameters": {"retry_after": -1e30}})", 429, 1s},
      {R"({"ok": false, "error_code": 429, "parameters": {"retry_after": -5}})", 429, 1s},
      {R"({"ok": false, "error_code": 429, "parameters": {"retry_after": 0}})", 429, 1s},
      {R"({"ok": false, "error_code": 429, "parameters": {"retry_after": 2.5}})", 429, 3s},
      {R"({"ok": false, "error_code": 429,
           "parameters": {"retry_after": 18446744073709551615}})",
       429, 3600s},
      {R"({"ok": false, "error_code": 429, "parameters": {"retry_after": "7"}})", 429,
       std::nullopt},
      // An error code that is no HTTP status gives way to the answer's status.
      {R"({"ok": false, "error_code": 4294967725})", 400, std::nullopt},
      {R"({"ok": false, "error_code": 1e30})", 400, std::nullopt},
      {R"({"ok": false, "error_code": -429})", 400, std::nullopt},
  };
  for (const auto& c : refusals) {
    try {
      result_of_answer(400, c.body, test::FakeBotApi::TOKEN);
      // Without this, a body that is accepted would skip the checks in the handler and the case
      // would pass.
      ADD_FAILURE() << c.body << ": no failure";
    } catch (const BotApiError& error) {
      EXPECT_EQ(error.kind(), BotApiErrorKind::refused) << c.body;
      EXPECT_EQ(error.error_code(), c.code) << c.body;
      EXPECT_EQ(error.retry_after(), c.retry_after) << c.body;
    }
  }
  // Message ids are taken up to 2^53 - 1, the last whole number before a double can no longer tell
  // neighbours apart. Chat ids may be negative, but the smallest 64-bit value is refused; it has
  // no positive counterpart.
  EXPECT_EQ(message_id_in(store::Json::parse("18446744073709551615")), std::nullopt);
  EXPECT_EQ(message_id_in(store::Json::parse("9007199254740992")), std::nullopt);  // 2^53
  EXPECT_EQ(message_id_in(store::Json::parse("9007199254740991")), 9007199254740991LL);
  EXPECT_EQ(chat_id_in(store::Json::parse("-1001234567890")), -1001234567890LL);
  EXPECT_EQ(chat_id_in(store::Json::parse("-9223372036854775808")), std::nullopt);
}

// The numbers of a Persian text are Persian; Telegram's own description keeps its own.
TEST(BotApiAnswer, PersianTextsHaveTheirNumbersInPersianDigits) {
  const std::string flood =
      refusal_text(429, "Too Many Requests: retry after 90", std::chrono::seconds(90));
  EXPECT_EQ(flood,
            "تلگرام ارسال را موقتاً محدود کرده است؛ ۹۰ ثانیه دیگر دوباره امتحان کنید. (پاسخ "
            "تلگرام: Too Many Requests: retry after 90)");
  try {
    // The body is no JSON, so the HTTP status is all that is left to tell the user, written in
    // Persian digits.
    result_of_answer(502, "<html>Bad Gateway</html>", test::FakeBotApi::TOKEN);
    ADD_FAILURE() << "no failure";
  } catch (const BotApiError& error) {
    EXPECT_NE(std::string(error.what()).find("(وضعیت ۵۰۲)"), std::string::npos) << error.what();
  }
}

TEST(BotApiAnswer, OkWithoutAResultIsAFailure) {
  for (const char* body : {R"({"ok": true})", R"({"ok": true, "result": null})"}) {
    try {
      result_of_answer(200, body, test::FakeBotApi::TOKEN);
      ADD_FAILURE() << body << ": no failure";
    } catch (const BotApiError& error) {
      EXPECT_EQ(error.kind(), BotApiErrorKind::answer) << body;
      EXPECT_NE(std::string(error.what()).find("نتیجه ای نداشت"), std::string::npos) << body;
    }
  }
  // false is a result like any other; only a missing one or null counts as none.
  EXPECT_EQ(result_of_answer(200, R"({"ok": true, "result": false})", ""), false);
}

}  // namespace
}  // namespace reelnest::telegram
