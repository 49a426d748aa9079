#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "core/base/http_config.h"
#include "core/net/http_client.h"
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
  // The whole call, from connecting to the answer's last byte, for a body of up to
  // UPLOAD_BYTES_PER_SECOND a second; a larger upload has the time it takes at that speed.
  // Without it an answer trickled a byte at a time would hold the post for ever.
  std::chrono::milliseconds shortest_deadline{60000};
  // A call that moves fewer bytes than this for this long gives up before its deadline.
  net::LowSpeedLimit low_speed{1024, std::chrono::seconds(30)};
};

// The slowest upload a call is given time for: 50 KB a second.
inline constexpr std::size_t UPLOAD_BYTES_PER_SECOND = 50 * 1024;

// The deadline of a call that sends `upload_bytes`: the longer of `shortest` and the time the
// upload takes at UPLOAD_BYTES_PER_SECOND.
std::chrono::milliseconds call_deadline(std::chrono::milliseconds shortest,
                                        std::size_t upload_bytes);

// The start of the text of a send whose answer did not come in time (BotApiErrorKind
// outcome_unknown): it is not sent again by itself.
inline constexpr std::string_view OUTCOME_UNKNOWN_TEXT = "نامعلوم: شاید ارسال شده باشد";

// Whether the text has a bot token's form: the bot's number, ":" and letters, digits, "_", "-".
// Nothing else may reach the request's path.
bool is_bot_token(std::string_view token);

class BotApiClient {
 public:
  // The token is used without the white space around it. Throws BotApiError(invalid) when it
  // is empty or has not a token's form.
  explicit BotApiClient(BotConnection connection);

  // The method's "result", never null. Throws BotApiError (see result_of_answer; kind network
  // also when the call outlasts its deadline or falls below the low-speed limit, kind
  // outcome_unknown instead when a send* method times out).
  store::Json call(std::string_view method, const store::Json& parameters);
  store::Json call(std::string_view method, const MultipartForm& form);

  // A text with every trace of the token hidden, for logs and boxes.
  std::string redacted(std::string_view text) const;

 private:
  store::Json post(std::string_view method, net::PostBody body);

  BotConnection connection_;
};

}  // namespace reelnest::telegram
