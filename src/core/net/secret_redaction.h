#pragma once

#include <string>
#include <string_view>

namespace reelnest::net {

// The text with its secrets replaced by "***", so that URLs and error texts can be logged or
// shown: the value of every "api_key=" query parameter, and every Telegram bot token, which the
// Bot API carries in the path ("/bot123456:AAE.../sendPhoto" becomes "/bot***/sendPhoto").
std::string redact_api_keys(std::string_view text);

}  // namespace reelnest::net
