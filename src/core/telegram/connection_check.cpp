/*
 * Tests a bot connection with getMe, getChat and getChatMember in that order and turns the outcome
 * into a Persian sentence with a state. The order matters: the bot's id from getMe goes into
 * getChatMember, and the chat's title and type from getChat shape the final verdict. A handler
 * around each call words the failure for that check, and what escapes it ends in the outer
 * handlers as a verdict too. The last two functions put a batch's own wording before the verdict's
 * text.
 */
#include "core/telegram/connection_check.h"

#include "core/telegram/bot_api_numbers.h"

namespace reelnest::telegram {
namespace {

// U+200E keeps "@name" left to right inside the Persian sentence.
constexpr const char* LEFT_TO_RIGHT_MARK = "\u200E";

// Answers an empty string for a value that is not an object, a missing member and a member of
// another type, so callers need only one test for "not usable".
std::string text_member(const store::Json& object, const char* key) {
  if (!object.is_object()) {
    return {};
  }
  const auto member = object.find(key);
  return member != object.end() && member->is_string() ? member->get<std::string>() : std::string();
}

// Telegram's own description of a refusal, after the Persian text.
std::string telegram_said(const BotApiError& error) {
  return error.description().empty() ? std::string()
                                     : " (پاسخ تلگرام: " + error.description() + ")";
}

// Why a call after getMe failed: a refusal is the channel's or the rights' matter (`meaning`),
// never the token's, which getMe has just accepted; a failure of the network or of the answer
// says itself.
std::string reason_after_get_me(const BotApiError& error, const std::string& meaning) {
  // Error 429 is a flood wait: Telegram has not looked at the channel or the rights, so advice
  // about them would mislead and the error speaks for itself.
  if (error.kind() == BotApiErrorKind::refused && error.error_code() != 429) {
    return meaning + telegram_said(error);
  }
  return error.what();
}

// Only a JSON true counts; a missing member or a value such as 1 or "true" reads as false.
bool flag(const store::Json& object, const char* key) {
  const auto member = object.find(key);
  return member != object.end() && member->is_boolean() && member->get<bool>();
}

// Code 400 counts as refused whatever is_definite_refusal says, since it is Telegram's answer to
// this very request, such as an unknown chat. The kind is tested too, so the number alone never
// decides.
ConnectionState state_of(const BotApiError& error) {
  const bool judged = error.kind() == BotApiErrorKind::refused && error.error_code() == 400;
  return is_definite_refusal(error) || judged ? ConnectionState::refused
                                              : ConnectionState::unreachable;
}

ConnectionVerdict refused(std::string text) {
  return {false, std::move(text), ConnectionState::refused};
}

ConnectionVerdict failed(const BotApiError& error, std::string text) {
  return {false, std::move(text), state_of(error)};
}

}  // namespace

ConnectionVerdict check_connection(const BotConnection& connection, const std::string& chat_id) {
  std::string bot;
  store::Json me;
  try {
    BotApiClient client(connection);
    try {
      me = client.call("getMe", store::Json::object());
    } catch (const BotApiError& error) {
      // Unreachable or unreadable, Telegram has not judged the token yet.
      if (error.kind() != BotApiErrorKind::refused) {
        // Goes to the outer BotApiError handler, which shows the error's own text without blaming
        // the token.
        throw;
      }
      return failed(error, std::string("بررسی توکن ربات (getMe) ناموفق بود: ") + error.what());
    }
    bot = std::string("ربات ") + LEFT_TO_RIGHT_MARK + "@" + text_member(me, "username");
    // Tested only after getMe, so a wrong token is reported even while no channel is set.
    if (chat_id.empty()) {
      return refused(bot + " پیدا شد، اما کانال تنظیم نشده است؛ شناسه کانال را وارد کنید.");
    }
    store::Json chat;
    try {
      chat = client.call("getChat", {{"chat_id", chat_id}});
    } catch (const BotApiError& error) {
      return failed(error, bot + " پیدا شد، اما بررسی کانال «" + chat_id +
                               "» (getChat) ناموفق بود: " +
                               reason_after_get_me(error,
                                                   "کانال پیدا نشد یا ربات به آن دسترسی ندارد؛ "
                                                   "شناسه کانال را بررسی کنید و ربات را به کانال "
                                                   "اضافه کنید."));
    }
    std::string title = text_member(chat, "title");
    if (title.empty()) {
      title = chat_id;
    }
    // The type test comes first because me["id"] is read only when the answer is an object that
    // has the member.
    const auto bot_id = me.is_object() && me.contains("id") ? chat_id_in(me["id"]) : std::nullopt;
    if (!bot_id) {
      // An answer without a usable id judges neither token nor channel, hence unreachable and not
      // refused.
      return {false, "پاسخ تلگرام به getMe شناسه ربات را نداشت؛ نشانی API تلگرام را بررسی کنید.",
              ConnectionState::unreachable};
    }
    store::Json member;
    try {
      member = client.call("getChatMember", {{"chat_id", chat_id}, {"user_id", *bot_id}});
    } catch (const BotApiError& error) {
      return failed(error, bot + " و کانال «" + title +
                               "» پیدا شدند، اما بررسی دسترسی ربات در کانال (getChatMember) "
                               "ناموفق بود: " +
                               reason_after_get_me(error,
                                                   "ربات را به مدیران کانال اضافه کنید و اجازه "
                                                   "ارسال پیام بدهید."));
    }
    const std::string status = text_member(member, "status");
    const bool is_channel = text_member(chat, "type") == "channel";
    // A creator needs no further right. An administrator of a channel must also hold
    // can_post_messages; that right exists only in channels, so in a group being an administrator
    // is enough.
    if (status == "creator" ||
        (status == "administrator" && (!is_channel || flag(member, "can_post_messages")))) {
      return {true, bot + " به کانال «" + title + "» دسترسی دارد", ConnectionState::ready};
    }
    if (status == "administrator") {
      return refused(bot + " در کانال «" + title +
                     "» مدیر است اما اجازه ارسال پیام ندارد؛ این اجازه را به آن بدهید.");
    }
    // Reached by every other status, including an empty one when the answer had no readable
    // "status".
    return refused(bot + " در کانال «" + title +
                   "» مدیر نیست؛ ربات را به مدیران کانال اضافه کنید و اجازه ارسال پیام بدهید.");
  } catch (const BotApiError& error) {
    return failed(error, error.what());
  } catch (const std::exception& error) {
    // Errors other than the Bot API's say nothing about the token or the channel, so the state
    // stays unreachable.
    return {false, std::string("آزمایش اتصال ممکن نشد: ") + error.what(),
            ConnectionState::unreachable};
  }
}

std::string stopped_before_build_line(const ConnectionVerdict& verdict) {
  return "ارسال به کانال تلگرام ممکن نیست؛ هیچ عنوانی ساخته نشد: " + verdict.text;
}

std::string kept_unsent_line(const ConnectionVerdict& verdict) {
  return "⚠️ تلگرام در دسترس نیست؛ عنوانها ساخته میشوند و "
         "ارسالشان "
         "میماند: " +
         verdict.text;
}

}  // namespace reelnest::telegram
