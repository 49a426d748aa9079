/*
 * Sends Bot API requests over HTTP and turns each outcome into the method's result or a
 * BotApiError. The constructor settles the base address and checks the token; both call overloads
 * only build a body and hand it to post, which sends it and sorts the answer. The request URL
 * contains the token, so text from the HTTP layer and Telegram's description pass through redacted
 * before they enter an error.
 */
#include "core/telegram/bot_api_client.h"

#include <algorithm>

#include "core/net/secret_redaction.h"

namespace reelnest::telegram {
namespace {

std::string without_trailing_slashes(std::string text) {
  while (!text.empty() && text.back() == '/') {
    text.pop_back();
  }
  return text;
}

// Expects a JSON object, which post has checked by then. A negative wait becomes 0 and a fraction
// is cut: -5 gives 0 s, 2.7 gives 2 s.
std::optional<std::chrono::seconds> retry_after_of(const store::Json& answer) {
  const auto parameters = answer.find("parameters");
  if (parameters == answer.end() || !parameters->is_object()) {
    return std::nullopt;
  }
  const auto seconds = parameters->find("retry_after");
  if (seconds == parameters->end() || !seconds->is_number()) {
    return std::nullopt;
  }
  return std::chrono::seconds(std::max<long long>(0, seconds->get<long long>()));
}

}  // namespace

bool is_bot_token(std::string_view token) {
  const std::size_t colon = token.find(':');
  // Both sides of the colon must hold text: ":AB" fails with the colon at 0, "12:" with the colon
  // at 2 and a size of 3. A second colon is refused below, because secret does not admit it.
  if (colon == 0 || colon == std::string_view::npos || colon + 1 == token.size()) {
    return false;
  }
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto secret = [&](char c) {
    return digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
  };
  return std::all_of(token.begin(), token.begin() + static_cast<std::ptrdiff_t>(colon), digit) &&
         std::all_of(token.begin() + static_cast<std::ptrdiff_t>(colon) + 1, token.end(), secret);
}

BotApiClient::BotApiClient(BotConnection connection) : connection_(std::move(connection)) {
  // post puts its own "/" before "bot", so a base ending in "//" would otherwise give three
  // slashes in a row.
  connection_.api_base = without_trailing_slashes(connection_.api_base);
  if (connection_.token.empty()) {
    throw BotApiError(
        BotApiErrorKind::invalid,
        "توکن ربات تلگرام تنظیم نشده است؛ آن را در «تنظیمات کانال تلگرام» وارد کنید.");
  }
  if (!is_bot_token(connection_.token)) {
    throw BotApiError(BotApiErrorKind::invalid,
                      "توکن ربات تلگرام معتبر نیست؛ توکنی که BotFather داده است به شکل "
                      "123456789:AA... است.");
  }
}

std::string BotApiClient::redacted(std::string_view text) const {
  std::string result = net::redact_api_keys(text);
  // The loop ends because the token is not empty, which the constructor ensures, and because "***"
  // can never form part of a token.
  for (std::size_t at = result.find(connection_.token); at != std::string::npos;
       at = result.find(connection_.token, at)) {
    result.replace(at, connection_.token.size(), "***");
  }
  return result;
}

store::Json BotApiClient::call(std::string_view method, const store::Json& parameters) {
  // With the replace handler, invalid UTF-8 in a parameter becomes U+FFFD; the default handler
  // would throw from dump.
  return post(method, {"application/json",
                       parameters.dump(-1, ' ', false, store::Json::error_handler_t::replace)});
}

store::Json BotApiClient::call(std::string_view method, const MultipartForm& form) {
  return post(method, form.body());
}

store::Json BotApiClient::post(std::string_view method, net::PostBody body) {
  const std::string url =
      connection_.api_base + "/bot" + connection_.token + "/" + std::string(method);
  net::RequestOptions options = net::request_options(connection_.http, connection_.read_timeout);
  options.connect_timeout = connection_.connect_timeout;
  options.max_body_bytes = 4 * 1024 * 1024;
  net::Response response;
  try {
    response = net::http_post(url, std::move(body), options);
  } catch (const net::HttpError& error) {
    throw BotApiError(BotApiErrorKind::network,
                      "اتصال به تلگرام ممکن نشد: " + redacted(error.what()));
  }
  store::Json answer;
  try {
    answer = store::parse_json(response.body);
  } catch (const std::exception&) {
  }
  // A body that did not parse leaves the answer null and fails the first test. contains comes
  // before answer["ok"], since operator[] would insert a missing key.
  if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean()) {
    // A 413 without Bot API JSON still counts as a refusal, so that is_too_large() holds for it
    // too.
    if (response.status == 413) {
      throw BotApiError(BotApiErrorKind::refused, refusal_text(413, {}, std::nullopt), 413);
    }
    throw BotApiError(BotApiErrorKind::answer,
                      "پاسخ تلگرام قابل خواندن نبود (وضعیت " + std::to_string(response.status) +
                          ")؛ نشانی API تلگرام را بررسی کنید.",
                      response.status);
  }
  if (answer["ok"].get<bool>()) {
    return answer.value("result", store::Json());
  }
  const long code = answer.contains("error_code") && answer["error_code"].is_number_integer()
                        ? answer["error_code"].get<long>()
                        : response.status;
  // Redacted before use, because the description goes into both the error's text and its own
  // field.
  const std::string description =
      answer.contains("description") && answer["description"].is_string()
          ? redacted(answer["description"].get<std::string>())
          : std::string();
  const auto retry_after = retry_after_of(answer);
  throw BotApiError(BotApiErrorKind::refused, refusal_text(code, description, retry_after), code,
                    description, retry_after);
}

}  // namespace reelnest::telegram
