#pragma once

#include <string>

#include "core/telegram/bot_api_client.h"

namespace reelnest::telegram {

// What the test of the connection found, in Persian: the bot, the channel and the bot's rights
// there ("ربات ‎@name به کانال «…» دسترسی دارد"), or what is wrong.
struct ConnectionVerdict {
  bool ok = false;
  std::string text;
};

// getMe, getChat and getChatMember for the bot itself. A failure names the check that failed:
// getMe the token, getChat the channel, getChatMember the bot's rights in the channel; only a
// refused getMe blames the token. Never throws.
ConnectionVerdict check_connection(const BotConnection& connection, const std::string& chat_id);

}  // namespace reelnest::telegram
