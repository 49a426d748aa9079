#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

// A Bot API request that did not give a result. Its text (what()) is Persian and says what the
// user can do, followed by Telegram's own description when there is one; it never holds the
// bot token.
namespace reelnest::telegram {

enum class BotApiErrorKind {
  network,  // no answer: refused, time-out, name resolution, TLS, proxy
  answer,   // an answer that is not the Bot API's JSON
  refused,  // "ok": false, with Telegram's error code and description
  invalid,  // the request was not sent: the token or the channel is missing or malformed
  // A send whose answer did not come in time: the message may be in the channel already, so
  // sending it again could post it twice.
  outcome_unknown,
};

class BotApiError : public std::runtime_error {
 public:
  BotApiError(BotApiErrorKind kind, const std::string& text, long error_code = 0,
              std::string description = {},
              std::optional<std::chrono::seconds> retry_after = std::nullopt);

  BotApiErrorKind kind() const { return kind_; }
  long error_code() const { return error_code_; }  // 401, 400, 413, 429...; 0 when none
  const std::string& description() const { return description_; }  // Telegram's, as sent
  const std::optional<std::chrono::seconds>& retry_after() const { return retry_after_; }

  bool is_too_many_requests() const { return error_code_ == 429; }
  bool is_too_large() const { return error_code_ == 413; }

 private:
  BotApiErrorKind kind_;
  long error_code_;
  std::string description_;
  std::optional<std::chrono::seconds> retry_after_;
};

// Whether Telegram (or the program, before sending) refused the bot or the channel for good:
// a missing or wrong token (401, 404), a channel not found or forbidden (400, 403) or a bot
// without the right to post. Trying again, for this title or the next, cannot help.
bool is_definite_refusal(const BotApiError& error);

// The Persian text for a refusal: what it means for the user, then Telegram's description.
std::string refusal_text(long error_code, const std::string& description,
                         const std::optional<std::chrono::seconds>& retry_after);

}  // namespace reelnest::telegram
