#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "core/base/http_config.h"
#include "core/store/json_text.h"
#include "core/telegram/bot_api_error.h"
#include "core/telegram/multipart_form.h"

// The Telegram Bot API: POST {api_base}/bot{token}/{method}, with a JSON body, or a multipart
// body for uploads. Answers are {"ok": true, "result": ...} or {"ok": false, "error_code": N,
// "description": "...", "parameters": {"retry_after": S}}.
namespace reelnest::telegram {

struct BotConnection {
  std::string api_base;   // "https://api.telegram.org"
  std::string token;      // "123456789:AA..."; a secret
  base::HttpConfig http;  // the program's proxy and user agent
  std::chrono::milliseconds connect_timeout{15000};
  // Each wait for data; Telegram may take a while to answer an upload.
  std::chrono::milliseconds read_timeout{60000};
};

// Whether the text has a bot token's form: the bot's number, ":" and letters, digits, "_", "-".
// Nothing else may reach the request's path.
bool is_bot_token(std::string_view token);

class BotApiClient {
 public:
  // Throws BotApiError(invalid) when the token is empty or has not a token's form.
  explicit BotApiClient(BotConnection connection);

  // The method's "result". Throws BotApiError.
  store::Json call(std::string_view method, const store::Json& parameters);
  store::Json call(std::string_view method, const MultipartForm& form);

  // A text with every trace of the token hidden, for logs and boxes.
  std::string redacted(std::string_view text) const;

 private:
  store::Json post(std::string_view method, net::PostBody body);

  BotConnection connection_;
};

}  // namespace reelnest::telegram
