/*
 * Sends Bot API methods over HTTP and hands each response to result_of_answer. The constructor
 * cleans and checks the connection once, so post() can build its URL from the stored parts without
 * checking again. Both call() overloads only prepare a body and share post(), which sets the
 * limits, sends the request and turns HTTP failures into BotApiError. The token is part of the
 * URL, so failure texts go through redacted() before they are put in an error.
 */
#include "core/telegram/bot_api_client.h"

#include <algorithm>

#include "core/store/plain_text.h"
#include "core/telegram/bot_api_answer.h"
#include "core/telegram/utf16_text.h"

namespace reelnest::telegram {
namespace {

// post() puts "/bot" after the base, so a slash left here would be doubled in the URL.
std::string without_trailing_slashes(std::string text) {
  while (!text.empty() && text.back() == '/') {
    text.pop_back();
  }
  return text;
}

std::string network_failure_text(const net::HttpError& error, std::chrono::milliseconds deadline) {
  if (error.kind() == net::HttpErrorKind::timeout) {
    // Rounded up to whole seconds: a deadline of 102,400 ms is told as 103.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(deadline).count();
    return "تلگرام به موقع پاسخ نداد یا داده بسیار کند رسید (مهلت کل درخواست " +
           persian_number(seconds) +
           " ثانیه)؛ اتصال اینترنت یا پراکسی را بررسی کنید و دوباره امتحان کنید: ";
  }
  return "اتصال به تلگرام ممکن نشد: ";
}

// A method that puts something in the chat: its outcome is unknown when the answer is missing.
bool sends_to_chat(std::string_view method) {
  return method.starts_with("send");
}

}  // namespace

// Full seconds and the rest are converted apart, so the whole byte count is never multiplied by
// 1000, which could overflow a 32-bit size_t. For 5,242,880 bytes that is 102 seconds and 20,480
// bytes over, another 400 ms: 102,400 ms, which wins over a `shortest` of 60,000.
std::chrono::milliseconds call_deadline(std::chrono::milliseconds shortest,
                                        std::size_t upload_bytes) {
  const std::chrono::milliseconds upload_time(static_cast<long long>(
      upload_bytes / UPLOAD_BYTES_PER_SECOND * 1000 +
      upload_bytes % UPLOAD_BYTES_PER_SECOND * 1000 / UPLOAD_BYTES_PER_SECOND));
  return std::max(shortest, upload_time);
}

bool is_bot_token(std::string_view token) {
  // The first colon is the divider; a second one fails the check of the part after it, as does a
  // slash or a question mark, which would change the URL's path.
  const std::size_t colon = token.find(':');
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
  // A token pasted from a chat often brings a space or a line break along.
  connection_.token = std::string(store::strip_white_space(connection_.token));
  connection_.api_base = without_trailing_slashes(connection_.api_base);
  // Tested after stripping, so a token of white space alone is told as missing, not as malformed.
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
  return without_token(text, connection_.token);
}

store::Json BotApiClient::call(std::string_view method, const store::Json& parameters) {
  // Invalid UTF-8 in a parameter goes out as U+FFFD; with the default strict handler dump() would
  // throw.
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
  // Must come before `body` is moved into http_post. It also guarantees that the error paths below
  // have a deadline to dereference.
  options.deadline = call_deadline(connection_.shortest_deadline, body.bytes.size());
  options.low_speed = connection_.low_speed;
  options.max_body_bytes = 4 * 1024 * 1024;
  net::Response response;
  try {
    response = net::http_post(url, std::move(body), options);
  } catch (const net::HttpError& error) {
    // A getMe that times out goes on to kind network, and so does a send that fails in any way
    // other than a timeout.
    if (error.kind() == net::HttpErrorKind::timeout && sends_to_chat(method)) {
      throw BotApiError(
          BotApiErrorKind::outcome_unknown,
          std::string(OUTCOME_UNKNOWN_TEXT) + "؛ پیش از ارسال دوباره، کانال را ببینید. " +
              network_failure_text(error, *options.deadline) + redacted(error.what()));
    }
    throw BotApiError(BotApiErrorKind::network,
                      network_failure_text(error, *options.deadline) + redacted(error.what()));
  }
  return result_of_answer(response.status, response.body, connection_.token);
}

}  // namespace reelnest::telegram
