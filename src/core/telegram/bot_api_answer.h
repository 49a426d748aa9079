#pragma once

#include <string>
#include <string_view>

#include "core/store/json_text.h"

// Reading what the Bot API answered: {"ok": true, "result": ...} or {"ok": false,
// "error_code": N, "description": "...", "parameters": {"retry_after": S}}.
namespace reelnest::telegram {

// `text` with every trace of the bot token (and of API keys in URLs) replaced by "***".
std::string without_token(std::string_view text, std::string_view token);

// The answer's "result". Throws BotApiError: kind refused for "ok": false (the error code an
// HTTP status, else the answer's status; retry_after clamped; the description without the
// token), kind answer for a body that is not the Bot API's JSON and for "ok": true without a
// result (missing or null), which says nothing about what was done.
store::Json result_of_answer(long status, std::string_view body, std::string_view token);

}  // namespace reelnest::telegram
