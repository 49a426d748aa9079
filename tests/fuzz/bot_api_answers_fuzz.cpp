// The Bot API's answers as the client reads them: the result, or the refusal with its error
// code, description and retry_after; then a result as the post takes it (the messages sent and
// the link of the first).
#include "core/base/utf8_text.h"
#include "core/telegram/bot_api_answer.h"
#include "core/telegram/bot_api_error.h"
#include "core/telegram/bot_api_numbers.h"
#include "core/telegram/message_link.h"
#include "core/telegram/sent_messages.h"
#include "fuzz_support.h"

using namespace reelnest;

namespace {

// Handed over with every answer, so that check_refusal can search the error's text for it.
constexpr std::string_view TOKEN = "123456789:AAHfakeTokenForFuzzing_only";

// The text is checked for every kind of error, the code and the wait only for a refusal.
void check_refusal(const telegram::BotApiError& error, long status) {
  const std::string text = error.what();
  fuzz::require(!text.empty() && base::is_valid_utf8(text), "a failure's text is UTF-8");
  fuzz::require(text.find(TOKEN) == std::string::npos, "no failure shows the token");
  if (error.kind() != telegram::BotApiErrorKind::refused) {
    return;
  }
  // The code may come from the body or be the HTTP status itself: under status 413 a code of 429
  // passes, and so does 413, but 7 does not.
  fuzz::require(
      error.error_code() == status || (error.error_code() >= 100 && error.error_code() <= 599),
      "an error code is an HTTP status");
  if (error.retry_after()) {
    fuzz::require(*error.retry_after() >= telegram::SHORTEST_RETRY_AFTER &&
                      *error.retry_after() <= telegram::LONGEST_RETRY_AFTER,
                  "retry_after is clamped");
  }
}

// Either the messages come out in the expected number or a BotApiError of kind `answer` is thrown;
// another kind breaks the property, and another exception type is not caught here.
void check_sent(const store::Json& result, std::size_t expected) {
  try {
    const std::vector<store::Json> messages = telegram::sent_messages(result, expected);
    fuzz::require(messages.size() == expected, "as many messages as were sent");
    for (const store::Json& message : messages) {
      const auto id = telegram::message_id_of(message);
      fuzz::require(id && *id > 0 && *id <= telegram::LARGEST_TELEGRAM_ID, "a message id");
      const std::string link = telegram::message_link(message);
      // An empty link is accepted: a message need not have one.
      fuzz::require(link.empty() || link.starts_with("https://t.me/"), "a t.me link");
    }
  } catch (const telegram::BotApiError& error) {
    fuzz::require(error.kind() == telegram::BotApiErrorKind::answer, "an unusable result");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body = fuzz::text_of(data, size);
  // The same body is read under a success status and an error status, so each input tries both.
  for (const long status : {200L, 413L}) {
    try {
      const store::Json result = telegram::result_of_answer(status, body, TOKEN);
      fuzz::require(!result.is_null(), "a result is never null");
      // One result is read as the answer to a single message and as the answer to two.
      check_sent(result, 1);
      check_sent(result, 2);
    } catch (const telegram::BotApiError& error) {
      check_refusal(error, status);
    }
  }
  return 0;
}
