/*
 * Checks where the bot token, channel and API address come from, and what the connection check
 * makes of them. A token found in the settings file is first moved to the encrypted store;
 * telegram_target then joins the stored token with the resolved settings, where environment values
 * win; check_connection finally tries the result against the fake Bot API. Tests and table cases
 * each build their own fixture, so no stored token or scripted refusal carries over.
 */
#include "core/telegram/telegram_settings.h"

#include <gtest/gtest.h>

#include "core/app/settings.h"
#include "core/store/user_settings.h"
#include "core/telegram/bot_token_store.h"
#include "core/telegram/connection_check.h"
#include "telegram_fixture.h"

namespace reelnest::telegram {
namespace {

using test_support::TelegramFixture;

// Stands in for the process environment. The lambda owns a copy of the map, so the lookup stays
// valid after the argument is gone. A name that is not in the map gives nullopt, which differs
// from a variable set to an empty string.
app::EnvironmentLookup environment(std::map<std::string, std::string> values) {
  return [values](const char* name) -> std::optional<std::string> {
    const auto found = values.find(name);
    return found == values.end() ? std::nullopt : std::optional(found->second);
  };
}

TEST(BotToken, ATokenInTheSettingsFileMovesIntoTheEncryptedStore) {
  TelegramFixture f;
  const std::string token = test::FakeBotApi::TOKEN;
  test::write_text(f.app.context().paths.user_settings_file,
                   R"({"proxy": "", "telegram_bot_token": ")" + token +
                       R"(", "telegram_chat_id": "@filmchannel"})");
  move_bot_token_out_of_settings(f.app.context());

  // Only the token leaves the file: the channel and even the empty proxy entry must survive the
  // rewrite.
  const store::Json settings = store::load_user_settings(f.app.context());
  EXPECT_FALSE(settings.contains("telegram_bot_token"));
  EXPECT_EQ(settings["telegram_chat_id"], "@filmchannel");
  EXPECT_TRUE(settings.contains("proxy"));
  EXPECT_EQ(load_bot_token(f.app.context()), token);
  // The store's file is read raw, so a token written there in plain text would be found.
  EXPECT_EQ(test::read_text(f.app.app_data_dir() / BOT_TOKEN_FILE).find(token), std::string::npos);
  const auto messages = f.app.log_messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(f.log_text().find(" - INFO - توکن ربات تلگرام از user_settings.json به انبار رمزشده "
                              "منتقل شد\n"),
            std::string::npos);
  // The move is logged, but the log must not repeat the token itself.
  EXPECT_EQ(f.log_text().find(token), std::string::npos);

  // A second start finds nothing to move and writes nothing.
  move_bot_token_out_of_settings(f.app.context());
  // Moving a token logs a line, so an unchanged count shows that the second call moved nothing.
  EXPECT_EQ(f.app.log_messages().size(), messages.size());
}

TEST(TelegramSettings, TheEnvironmentWinsAndTheChannelIsNormalised) {
  TelegramFixture f;
  // The store, the file and the environment each get a different token, so the one that comes out
  // names its source.
  save_bot_token(f.app.context(), "111:stored");
  const store::Json file = {{"telegram_chat_id", "https://t.me/filmchannel"},
                            {"telegram_api_base", "http://file.example"},
                            {"telegram_bot_token", "222:from-the-file"}};
  // With nothing set in the environment, the file's address and channel are used, while the token
  // still comes from the store.
  const base::Settings from_file = app::resolve_settings(file, environment({}));
  const TelegramTarget target = telegram_target(f.app.context(), from_file);
  EXPECT_EQ(target.connection.token, "111:stored");  // never the file's
  EXPECT_EQ(target.connection.api_base, "http://file.example");
  EXPECT_EQ(target.chat_id, "@filmchannel");
  // With neither a file entry nor a variable, the address falls back to the public Bot API.
  EXPECT_EQ(app::resolve_settings(store::Json::object(), environment({})).telegram_api_base,
            "https://api.telegram.org");

  // The same file again, now with all three variables set: each beats the file, and the token
  // variable also beats the stored one.
  const base::Settings from_environment = app::resolve_settings(
      file, environment({{"REELNEST_TELEGRAM_BOT_TOKEN", "333:env"},
                         {"REELNEST_TELEGRAM_CHAT_ID", "-1001234567890"},
                         {"REELNEST_TELEGRAM_API_BASE", "http://127.0.0.1:9"}}));
  // The proxy is set on the application's HTTP options and not in the settings passed below, so
  // finding it in the target shows which of the two is used.
  f.app.http().proxy = "http://proxy.example:8080";  // made from the settings at start-up
  const TelegramTarget env_target = telegram_target(f.app.context(), from_environment);
  EXPECT_EQ(env_target.connection.token, "333:env");
  EXPECT_EQ(env_target.chat_id, "-1001234567890");
  EXPECT_EQ(env_target.connection.api_base, "http://127.0.0.1:9");
  EXPECT_EQ(env_target.connection.http.proxy, "http://proxy.example:8080");

  // Spaces are trimmed and a t.me link becomes @name, with or without its scheme. An invite link
  // has no public name to turn into, so it is left as it is.
  EXPECT_EQ(normalised_chat_id("  @name "), "@name");
  EXPECT_EQ(normalised_chat_id("t.me/name"), "@name");
  EXPECT_EQ(normalised_chat_id("https://t.me/+invite"), "https://t.me/+invite");
  // Posting by itself is off unless the setting is there and true.
  EXPECT_FALSE(auto_post_enabled(store::Json::object()));
  EXPECT_TRUE(auto_post_enabled({{"telegram_auto_post", true}}));
  EXPECT_FALSE(auto_post_enabled({{"telegram_auto_post", false}}));
}

// A refused verdict stops a batch before its first title; an unreachable one lets it build.
TEST(ConnectionCheck, SaysWhatItFoundOrWhatIsWrong) {
  using enum ConnectionState;
  const struct {
    const char* name;
    // Left empty where the fake's default answers are what the case needs.
    std::function<void(test::FakeBotApi&)> script;
    std::string token;
    std::string chat;
    ConnectionState state;
    // Only a part of the verdict's text, looked up with find, so a case pins the words that matter
    // to it.
    std::string text;
  } cases[] = {
      {"admin",
       {},
       test::FakeBotApi::TOKEN,
       "@filmchannel",
       ready,
       "ربات \u200E@reelnest_test_bot به کانال «کانال فیلم» دسترسی دارد"},
      {"token with the space pasted around it",
       {},
       std::string(" ") + test::FakeBotApi::TOKEN + "\n",
       "@filmchannel",
       ready,
       "دسترسی دارد"},
      {"no token", {}, "", "@filmchannel", refused, "توکن ربات تلگرام تنظیم نشده است"},
      {"bad token", {}, "999:wrong", "@filmchannel", refused, "توکن ربات نادرست است"},
      {"no channel", {}, test::FakeBotApi::TOKEN, "", refused, "کانال تنظیم نشده است"},
      {"chat not found",
       [](test::FakeBotApi& api) {
         api.queue_refusal("getChat", 400, "Bad Request: chat not found");
       },
       test::FakeBotApi::TOKEN, "@filmchannel", refused, "کانال پیدا نشد"},
      {"channel forbidden",
       [](test::FakeBotApi& api) {
         api.queue_refusal("getChat", 403, "Forbidden: bot is not a member of the channel chat");
       },
       test::FakeBotApi::TOKEN, "@filmchannel", refused, "(getChat) ناموفق بود"},
      // getMe has accepted the token: a refused later check names itself, never the token.
      {"member check refused",
       [](test::FakeBotApi& api) { api.queue_refusal("getChatMember", 401, "Unauthorized"); },
       test::FakeBotApi::TOKEN, "@filmchannel", refused,
       "(getChatMember) ناموفق بود: ربات را به مدیران کانال"},
      {"member only",
       [](test::FakeBotApi& api) {
         // The bot is in the channel but not an administrator, which is not enough to post.
         api.set_member({{"status", "member"}});
       },
       test::FakeBotApi::TOKEN, "@filmchannel", refused, "در کانال «کانال فیلم» مدیر نیست"},
      {"admin without posting",
       [](test::FakeBotApi& api) {
         // Being an administrator is not enough either: the right to post is checked separately.
         api.set_member({{"status", "administrator"}, {"can_post_messages", false}});
       },
       test::FakeBotApi::TOKEN, "@filmchannel", refused, "اجازه ارسال پیام ندارد"},
      // Telegram has not judged the bot: the posts wait for it.
      {"flood wait",
       [](test::FakeBotApi& api) {
         api.queue_refusal("getMe", 429, "Too Many Requests: retry after 30", 30);
       },
       test::FakeBotApi::TOKEN, "@filmchannel", unreachable, "۳۰ ثانیه دیگر"},
      {"server failure",
       [](test::FakeBotApi& api) { api.queue_refusal("getChat", 502, "Bad Gateway"); },
       test::FakeBotApi::TOKEN, "@filmchannel", unreachable, "Bad Gateway"},
  };
  for (const auto& c : cases) {
    TelegramFixture f;
    // Calling an empty std::function throws, so cases without a script skip it.
    if (c.script) {
      c.script(f.api);
    }
    BotConnection connection = f.connection();
    connection.token = c.token;
    const ConnectionVerdict verdict = check_connection(connection, c.chat);
    EXPECT_EQ(verdict.state, c.state) << c.name;
    // The flag is true for ready alone. Refused and unreachable both give false, so code that must
    // tell them apart has to read the state.
    EXPECT_EQ(verdict.ok, c.state == ready) << c.name;
    EXPECT_NE(verdict.text.find(c.text), std::string::npos) << c.name << ": " << verdict.text;
  }
  TelegramFixture f;
  BotConnection offline = f.connection();
  // Nothing is expected to listen on this local port, so the connection itself fails and there is
  // no answer to judge; that makes the verdict unreachable, not refused.
  offline.api_base = "http://127.0.0.1:1";
  const ConnectionVerdict verdict = check_connection(offline, "@filmchannel");
  EXPECT_FALSE(verdict.ok);
  EXPECT_EQ(verdict.state, unreachable);
  EXPECT_EQ(verdict.text.rfind("اتصال به تلگرام ممکن نشد", 0), 0u) << verdict.text;
  // Bot API addresses carry the token in their path, so an error text that quoted the address
  // would show it to the user.
  EXPECT_EQ(verdict.text.find("AAHfake"), std::string::npos);
  // The fake was running all along; an empty list shows that the check went to the replaced
  // address.
  EXPECT_EQ(f.api.methods(), std::vector<std::string>{});
}

}  // namespace
}  // namespace reelnest::telegram
