#pragma once

#include <optional>
#include <string>

#include "core/store/json_text.h"

namespace reelnest::telegram {

// The t.me link of a sent message: "https://t.me/{username}/{id}" for a public channel,
// "https://t.me/c/{id without -100}/{id}" for a private one; empty when the message says
// neither.
std::string message_link(const store::Json& message);

// The message's "message_id" when it is a valid one (see message_id_in).
std::optional<long long> message_id_of(const store::Json& message);

}  // namespace reelnest::telegram
