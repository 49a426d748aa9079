/*
 * Explains Bot API refusals to the user and decides which of them are final. Both jobs read the
 * error code together with phrases in Telegram's description, because the code alone does not tell
 * a missing channel from other bad requests. refusal_text and is_definite_refusal share the same
 * phrase checks, so a new phrase in refuses_rights changes both the advice and the retry decision.
 */
#include "core/telegram/bot_api_error.h"

#include <algorithm>
#include <cctype>

#include "core/telegram/utf16_text.h"

namespace reelnest::telegram {
namespace {

// `words` must be lower case, since only the description is lowered. Taking unsigned char matters
// for non-ASCII bytes: a negative value passed to std::tolower is undefined.
bool mentions(std::string description, std::string_view words) {
  std::ranges::transform(description, description.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return description.find(words) != std::string::npos;
}

bool refuses_rights(const std::string& description) {
  return mentions(description, "not enough rights") || mentions(description, "not a member") ||
         mentions(description, "kicked") || mentions(description, "administrator") ||
         mentions(description, "chat_write_forbidden");
}

// The first match wins. A 403 saying "chat not found" is told as a missing channel, and a 400
// saying "not enough rights" gets the same advice as a plain 403.
std::string meaning_of(long error_code, const std::string& description,
                       const std::optional<std::chrono::seconds>& retry_after) {
  if (error_code == 401 || error_code == 404) {
    return "توکن ربات نادرست است؛ توکن را در «تنظیمات کانال تلگرام» بررسی کنید.";
  }
  if (mentions(description, "chat not found")) {
    return "کانال پیدا نشد؛ شناسه کانال را بررسی کنید و ربات را به کانال اضافه کنید.";
  }
  if (refuses_rights(description) || error_code == 403) {
    return "ربات در کانال مدیر نیست یا اجازه ارسال پیام ندارد؛ ربات را مدیر کانال کنید.";
  }
  if (error_code == 413) {
    return "تصویر برای تلگرام بیش از حد بزرگ است.";
  }
  if (error_code == 429) {
    const long long seconds = retry_after ? retry_after->count() : 0;
    return "تلگرام ارسال را موقتاً محدود کرده است؛ " + persian_number(seconds) +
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

bool is_definite_refusal(const BotApiError& error) {
  if (error.kind() == BotApiErrorKind::invalid) {
    return true;
  }
  // A 404 page that is not Bot API JSON has kind answer and stops here, although its code is 404.
  if (error.kind() != BotApiErrorKind::refused) {
    return false;
  }
  const long code = error.error_code();
  return code == 401 || code == 403 || code == 404 ||
         mentions(error.description(), "chat not found") || refuses_rights(error.description());
}

// The description is copied in unchanged, so the caller must have removed the token from it first.
std::string refusal_text(long error_code, const std::string& description,
                         const std::optional<std::chrono::seconds>& retry_after) {
  std::string text = meaning_of(error_code, description, retry_after);
  if (!description.empty()) {
    text += " (پاسخ تلگرام: " + description + ")";
  }
  return text;
}

}  // namespace reelnest::telegram
