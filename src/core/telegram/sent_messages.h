#pragma once

#include <cstddef>
#include <vector>

#include "core/store/json_text.h"

// What a send method's result must hold before a post counts as sent: sendMessage and sendPhoto
// give one message, sendMediaGroup an array of one message per photo, each with its
// "message_id".
namespace reelnest::telegram {

// The messages of `result` when it is `expected` messages, each with a valid message id (one
// message may stand alone, not in an array). Throws BotApiError(kind answer) otherwise: nothing
// of such an answer is recorded as posted.
std::vector<store::Json> sent_messages(const store::Json& result, std::size_t expected);

}  // namespace reelnest::telegram
