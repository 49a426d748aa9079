/*
 * Keeps the bot token in a data store document of its own and moves it there from the user
 * settings, where it may also be found. Readers go through bot_token, which prefers a token in the
 * given settings over the stored one.
 */
#include "core/telegram/bot_token_store.h"

#include "core/store/data_store.h"
#include "core/store/user_settings.h"

namespace reelnest::telegram {

std::string load_bot_token(const base::Context& context) {
  const store::Json document = context.store->read(store::BOT_TOKEN);
  const auto token = document.find(BOT_TOKEN_KEY);
  // A missing or non-string member reads as an empty token.
  return token != document.end() && token->is_string() ? token->get<std::string>() : std::string();
}

void save_bot_token(const base::Context& context, std::string_view token) {
  context.store->write(store::BOT_TOKEN, {{std::string(BOT_TOKEN_KEY), std::string(token)}});
}

void move_bot_token_out_of_settings(const base::Context& context) {
  const store::Json user_settings = store::load_user_settings(context);
  const auto member = user_settings.find(BOT_TOKEN_KEY);
  if (member == user_settings.end()) {
    return;
  }
  const std::string token = member->is_string() ? member->get<std::string>() : std::string();
  // An empty or non-string member is just erased below, leaving the stored token untouched.
  if (!token.empty()) {
    try {
      save_bot_token(context, token);
    } catch (const std::exception& error) {
      context.log.warning(
          std::string("توکن ربات تلگرام در user_settings.json ماند؛ انبار رمزشده نوشته نشد: ") +
          error.what());
      // Leaving before the erase keeps the settings' copy, which may be the only one.
      return;
    }
  }
  store::change_user_settings(
      context, [](store::Json& settings) { settings.erase(std::string(BOT_TOKEN_KEY)); });
  context.log.info("توکن ربات تلگرام از user_settings.json به انبار رمزشده منتقل شد");
}

std::string bot_token(const base::Context& context, const base::Settings& settings) {
  return settings.telegram_bot_token.empty() ? load_bot_token(context)
                                             : settings.telegram_bot_token;
}

}  // namespace reelnest::telegram
