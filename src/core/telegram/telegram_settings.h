#pragma once

#include <string>
#include <string_view>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/store/json_text.h"
#include "core/telegram/bot_api_client.h"

// Where posts go: the bot (token, API address, proxy) and the channel ("@channel" or a numeric
// id such as -1001234567890), read anew for each use so a change in the settings dialog counts
// at once.
namespace reelnest::telegram {

inline constexpr std::string_view CHAT_ID_KEY = "telegram_chat_id";
inline constexpr std::string_view AUTO_POST_KEY = "telegram_auto_post";

struct TelegramTarget {
  BotConnection connection;
  std::string chat_id;
};

TelegramTarget telegram_target(const base::Context& context, const base::Settings& settings);

// The main window's switch "ارسال خودکار به کانال تلگرام"; off unless stored as on.
bool auto_post_enabled(const store::Json& user_settings);

// The channel as the user typed it, trimmed; "t.me/name" and "https://t.me/name" become "@name".
std::string normalised_chat_id(std::string_view typed);

}  // namespace reelnest::telegram
