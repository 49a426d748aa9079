/*
 * Turns a Bot API response into its result value or a BotApiError. The body is parsed first, then
 * its "ok" member picks the path: an unreadable body becomes kind answer, except at status 413,
 * and "ok": false goes to throw_refusal, which gathers code, description and wait from the answer.
 * The token is passed along so that the quoted description can be cleared of it.
 */
#include "core/telegram/bot_api_answer.h"

#include "core/net/secret_redaction.h"
#include "core/telegram/bot_api_error.h"
#include "core/telegram/bot_api_numbers.h"
#include "core/telegram/utf16_text.h"

namespace reelnest::telegram {
namespace {

constexpr long TOO_LARGE = 413;

// The pointer refers into `object` and is valid no longer than it. A null, an array or a text
// gives nullptr, so callers can probe an answer of any shape.
const store::Json* member_of(const store::Json& object, const char* key) {
  if (!object.is_object()) {
    return nullptr;
  }
  const auto member = object.find(key);
  return member == object.end() ? nullptr : &*member;
}

std::optional<std::chrono::seconds> retry_after_of(const store::Json& answer) {
  const store::Json* parameters = member_of(answer, "parameters");
  const store::Json* seconds = parameters ? member_of(*parameters, "retry_after") : nullptr;
  return seconds ? retry_after_in(*seconds) : std::nullopt;
}

[[noreturn]] void throw_refusal(long status, const store::Json& answer, std::string_view token) {
  const store::Json* code_member = member_of(answer, "error_code");
  const auto code_in_answer = code_member ? error_code_in(*code_member) : std::nullopt;
  // With status 400, an error_code of 429 gives 429, while 7 is outside 100 to 599 and gives 400.
  const long code = code_in_answer.value_or(status);
  const store::Json* described = member_of(answer, "description");
  const std::string description = described && described->is_string()
                                      ? without_token(described->get<std::string>(), token)
                                      : std::string();
  const auto retry_after = retry_after_of(answer);
  throw BotApiError(BotApiErrorKind::refused, refusal_text(code, description, retry_after), code,
                    description, retry_after);
}

}  // namespace

std::string without_token(std::string_view text, std::string_view token) {
  std::string result = net::redact_api_keys(text);
  // An empty token would match at every position, and the loop below would insert asterisks
  // without end.
  if (token.empty()) {
    return result;
  }
  for (std::size_t at = result.find(token); at != std::string::npos; at = result.find(token, at)) {
    result.replace(at, token.size(), "***");
  }
  return result;
}

store::Json result_of_answer(long status, std::string_view body, std::string_view token) {
  // Stays null when parsing throws, so member_of finds no "ok" in it.
  store::Json answer;
  try {
    answer = store::parse_json(body);
  } catch (const store::Json::exception&) {
    // Not JSON: told below as an unreadable answer, with its status.
  }
  const store::Json* ok = member_of(answer, "ok");
  if (ok == nullptr || !ok->is_boolean()) {
    // The status alone tells the cause here, so the error is a refusal with code 413 and
    // is_too_large() holds for it.
    if (status == TOO_LARGE) {
      throw BotApiError(BotApiErrorKind::refused, refusal_text(TOO_LARGE, {}, std::nullopt),
                        TOO_LARGE);
    }
    throw BotApiError(BotApiErrorKind::answer,
                      "پاسخ تلگرام قابل خواندن نبود (وضعیت " + persian_number(status) +
                          ")؛ نشانی API تلگرام را بررسی کنید.",
                      status);
  }
  if (!ok->get<bool>()) {
    throw_refusal(status, answer, token);
  }
  const store::Json* result = member_of(answer, "result");
  if (result == nullptr || result->is_null()) {
    throw BotApiError(BotApiErrorKind::answer,
                      "پاسخ تلگرام نتیجه ای نداشت (وضعیت " + persian_number(status) +
                          ")؛ معلوم نیست درخواست انجام شده باشد، پس انجام شده به حساب نیامد.",
                      status);
  }
  return *result;
}

}  // namespace reelnest::telegram
