#pragma once

#include <string>

#include "core/telegram/bot_api_client.h"

namespace reelnest::telegram {

// What the test of the connection found, in Persian: the bot, the channel and the bot's rights
// there ("ربات ‎@name به کانال «…» دسترسی دارد"), or what is wrong.
enum class ConnectionState {
  ready,
  // Refused for good: no token, no channel, a token or channel Telegram refused
  // (is_definite_refusal), or a bot without the right to post. Posting cannot work.
  refused,
  // Telegram did not judge: unreachable, an unreadable answer, a flood wait, a server failure.
  unreachable,
};

struct ConnectionVerdict {
  bool ok = false;
  std::string text;
  ConnectionState state = ConnectionState::unreachable;
};

// getMe, getChat and getChatMember for the bot itself. A failure names the check that failed:
// getMe the token, getChat the channel, getChatMember the bot's rights in the channel; only a
// refused getMe blames the token. Never throws.
// Posting that is about to begin (a batch with posting on) asks it first: a refused verdict
// stops the batch before its first title.
ConnectionVerdict check_connection(const BotConnection& connection, const std::string& chat_id);

// What a batch with posting on says when the check before its first title was refused (it
// stops) or found Telegram unreachable (it builds, and keeps the posts unsent).
std::string stopped_before_build_line(const ConnectionVerdict& verdict);
std::string kept_unsent_line(const ConnectionVerdict& verdict);

}  // namespace reelnest::telegram
