/*
 * Checks that the answer to a send holds exactly the expected messages, each with a readable id,
 * and hands them back in order or throws.
 */
#include "core/telegram/sent_messages.h"

#include <algorithm>

#include "core/telegram/bot_api_error.h"
#include "core/telegram/message_link.h"

namespace reelnest::telegram {

std::vector<store::Json> sent_messages(const store::Json& result, std::size_t expected) {
  std::vector<store::Json> messages;
  if (result.is_array()) {
    messages.assign(result.begin(), result.end());
  } else if (expected == 1) {
    // A lone value counts only when one message is expected; with 2 expected the list stays empty
    // and the size test below fails.
    messages.push_back(result);
  }
  const bool valid = expected > 0 && messages.size() == expected &&
                     std::ranges::all_of(messages, [](const store::Json& m) {
                       return message_id_of(m).has_value();
                     });
  if (!valid) {
    throw BotApiError(BotApiErrorKind::answer,
                      "پاسخ تلگرام پیام ارسال شده را با شماره اش نشان نداد؛ معلوم نیست پست در "
                      "کانال باشد، پس ارسال شده به حساب نیامد. کانال را بررسی کنید.");
  }
  return messages;
}

}  // namespace reelnest::telegram
