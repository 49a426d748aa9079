#include "core/telegram/connection_check.h"

#include "core/telegram/bot_api_numbers.h"

namespace reelnest::telegram {
namespace {

// U+200E keeps "@name" left to right inside the Persian sentence.
constexpr const char* LEFT_TO_RIGHT_MARK = "\u200E";

std::string text_member(const store::Json& object, const char* key) {
  if (!object.is_object()) {
    return {};
  }
  const auto member = object.find(key);
  return member != object.end() && member->is_string() ? member->get<std::string>() : std::string();
}

bool flag(const store::Json& object, const char* key) {
  const auto member = object.find(key);
  return member != object.end() && member->is_boolean() && member->get<bool>();
}

}  // namespace

ConnectionVerdict check_connection(const BotConnection& connection, const std::string& chat_id) {
  try {
    BotApiClient client(connection);
    const store::Json me = client.call("getMe", store::Json::object());
    const std::string bot =
        std::string("ربات ") + LEFT_TO_RIGHT_MARK + "@" + text_member(me, "username");
    if (chat_id.empty()) {
      return {false, bot + " پیدا شد، اما کانال تنظیم نشده است؛ شناسه کانال را وارد کنید."};
    }
    const store::Json chat = client.call("getChat", {{"chat_id", chat_id}});
    std::string title = text_member(chat, "title");
    if (title.empty()) {
      title = chat_id;
    }
    const auto bot_id = me.is_object() && me.contains("id") ? chat_id_in(me["id"]) : std::nullopt;
    if (!bot_id) {
      return {false, "پاسخ تلگرام به getMe شناسه ربات را نداشت؛ نشانی API تلگرام را بررسی کنید."};
    }
    const store::Json member =
        client.call("getChatMember", {{"chat_id", chat_id}, {"user_id", *bot_id}});
    const std::string status = text_member(member, "status");
    const bool is_channel = text_member(chat, "type") == "channel";
    if (status == "creator" ||
        (status == "administrator" && (!is_channel || flag(member, "can_post_messages")))) {
      return {true, bot + " به کانال «" + title + "» دسترسی دارد"};
    }
    if (status == "administrator") {
      return {false, bot + " در کانال «" + title +
                         "» مدیر است اما اجازه ارسال پیام ندارد؛ این اجازه را به آن بدهید."};
    }
    return {false, bot + " در کانال «" + title +
                       "» مدیر نیست؛ ربات را به مدیران کانال اضافه کنید و اجازه ارسال پیام بدهید."};
  } catch (const BotApiError& error) {
    return {false, error.what()};
  } catch (const std::exception& error) {
    return {false, std::string("آزمایش اتصال ممکن نشد: ") + error.what()};
  }
}

}  // namespace reelnest::telegram
