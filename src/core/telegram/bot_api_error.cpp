/*
 * Turns a Bot API refusal into Persian advice for the user and carries it in an exception.
 * refusal_text asks meaning_of for the advice and appends Telegram's description unchanged, so the
 * caller must already have hidden the token in it.
 */
#include "core/telegram/bot_api_error.h"

#include <algorithm>
#include <cctype>

namespace reelnest::telegram {
namespace {

// Lower-cases its own copy of the description, so the words passed in must be lower case already.
// The lambda takes unsigned char because tolower is undefined for negative values other than EOF.
bool mentions(std::string description, std::string_view words) {
  std::ranges::transform(description, description.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return description.find(words) != std::string::npos;
}

std::string meaning_of(long error_code, const std::string& description,
                       const std::optional<std::chrono::seconds>& retry_after) {
  // The order of the tests decides the advice: a 403 whose description says "chat not found" gets
  // the channel advice, while any other 403 gets the one about rights.
  if (error_code == 401 || error_code == 404) {
    return "توکن ربات نادرست است؛ توکن را در «تنظیمات کانال تلگرام» بررسی کنید.";
  }
  if (mentions(description, "chat not found")) {
    return "کانال پیدا نشد؛ شناسه کانال را بررسی کنید و ربات را به کانال اضافه کنید.";
  }
  if (mentions(description, "not enough rights") || mentions(description, "not a member") ||
      mentions(description, "kicked") || mentions(description, "administrator") ||
      error_code == 403) {
    return "ربات در کانال مدیر نیست یا اجازه ارسال پیام ندارد؛ ربات را مدیر کانال کنید.";
  }
  if (error_code == 413) {
    return "تصویر برای تلگرام بیش از حد بزرگ است.";
  }
  if (error_code == 429) {
    // Only the code 429 uses the wait: a retry_after of 30 puts 30 seconds in the sentence.
    const long long seconds = retry_after ? retry_after->count() : 0;
    return "تلگرام ارسال را موقتاً محدود کرده است؛ " + std::to_string(seconds) +
           " ثانیه دیگر دوباره امتحان کنید.";
  }
  return "تلگرام درخواست را نپذیرفت.";
}

}  // namespace

BotApiError::BotApiError(BotApiErrorKind kind, const std::string& text, long error_code,
                         std::string description, std::optional<std::chrono::seconds> retry_after)
    : std::runtime_error(text),
      kind_(kind),
      error_code_(error_code),
      description_(std::move(description)),
      retry_after_(retry_after) {}

std::string refusal_text(long error_code, const std::string& description,
                         const std::optional<std::chrono::seconds>& retry_after) {
  std::string text = meaning_of(error_code, description, retry_after);
  if (!description.empty()) {
    text += " (پاسخ تلگرام: " + description + ")";
  }
  return text;
}

}  // namespace reelnest::telegram
