/*
 * Builds the bot connection and channel id for a post from the settings passed in, keeping nothing
 * between calls, and reads the automatic posting switch from the stored user settings.
 */
#include "core/telegram/telegram_settings.h"

#include <algorithm>

#include "core/sharing/channel_links.h"
#include "core/store/plain_text.h"
#include "core/telegram/bot_token_store.h"

namespace reelnest::telegram {

TelegramTarget telegram_target(const base::Context& context, const base::Settings& settings) {
  TelegramTarget target;
  target.connection.api_base = settings.telegram_api_base;
  target.connection.token = bot_token(context, settings);
  target.connection.http = context.http;
  target.chat_id = normalised_chat_id(settings.telegram_chat_id);
  return target;
}

bool auto_post_enabled(const store::Json& user_settings) {
  if (!user_settings.is_object()) {
    return false;
  }
  const auto member = user_settings.find(AUTO_POST_KEY);
  return member != user_settings.end() && sharing::setting_truth_value(*member);
}

std::string normalised_chat_id(std::string_view typed) {
  std::string_view chat = store::strip_white_space(typed);
  for (const std::string_view prefix : {"https://t.me/", "http://t.me/", "t.me/"}) {
    if (!chat.starts_with(prefix)) {
      continue;
    }
    const std::string_view name = chat.substr(prefix.size());
    // Only a bare name is rewritten: "t.me/my_channel" gives "@my_channel", while "t.me/+abc" or
    // "t.me/name/5" holds other characters and comes back trimmed but otherwise as typed. A
    // numeric id or "@name" matches no prefix and passes through the same way.
    const bool plain_name = !name.empty() && std::ranges::all_of(name, [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (plain_name) {
      return "@" + std::string(name);
    }
  }
  return std::string(chat);
}

}  // namespace reelnest::telegram
