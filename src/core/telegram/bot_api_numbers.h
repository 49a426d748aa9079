#pragma once

#include <chrono>
#include <optional>

#include "core/store/json_text.h"

// Numbers in the Bot API's answers, checked before they are converted: an answer may hold any
// JSON number (1e30, -5, 18446744073709551615), and converting one out of range is undefined.
namespace reelnest::telegram {

// Telegram's ids (messages, chats, users) fit in 52 bits and a sign.
inline constexpr long long LARGEST_TELEGRAM_ID = (1LL << 53) - 1;

// The wait a 429 may ask for, once clamped: asking for none still waits a second, and
// asking for more than an hour is taken as an hour (the post is then postponed anyway).
inline constexpr std::chrono::seconds SHORTEST_RETRY_AFTER{1};
inline constexpr std::chrono::seconds LONGEST_RETRY_AFTER{3600};

// The integer, when `value` is one within [minimum, maximum]; a fraction, a text or a number out
// of range gives nothing.
std::optional<long long> integer_within(const store::Json& value, long long minimum,
                                        long long maximum);

// A message id: a positive integer up to LARGEST_TELEGRAM_ID.
std::optional<long long> message_id_in(const store::Json& value);

// A chat or user id: an integer of magnitude up to LARGEST_TELEGRAM_ID, not zero.
std::optional<long long> chat_id_in(const store::Json& value);

// An error code of an answer: an HTTP status from 100 to 599.
std::optional<long> error_code_in(const store::Json& value);

// "retry_after" as a wait within SHORTEST_RETRY_AFTER...LONGEST_RETRY_AFTER, fractions rounded
// up; nothing when it is not a number.
std::optional<std::chrono::seconds> retry_after_in(const store::Json& value);

}  // namespace reelnest::telegram
