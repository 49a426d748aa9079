#include "core/telegram/bot_api_numbers.h"

#include <cmath>
#include <cstdint>

namespace reelnest::telegram {

std::optional<long long> integer_within(const store::Json& value, long long minimum,
                                        long long maximum) {
  if (value.is_number_unsigned()) {
    const std::uint64_t number = value.get<std::uint64_t>();
    // Compared as unsigned first: a value past the signed range must not be converted.
    if (maximum < 0 || number > static_cast<std::uint64_t>(maximum)) {
      return std::nullopt;
    }
    const auto signed_number = static_cast<long long>(number);
    return signed_number >= minimum ? std::optional(signed_number) : std::nullopt;
  }
  if (value.is_number_integer()) {
    const std::int64_t number = value.get<std::int64_t>();
    return number >= minimum && number <= maximum ? std::optional<long long>(number) : std::nullopt;
  }
  return std::nullopt;
}

std::optional<long long> message_id_in(const store::Json& value) {
  return integer_within(value, 1, LARGEST_TELEGRAM_ID);
}

std::optional<long long> chat_id_in(const store::Json& value) {
  const auto id = integer_within(value, -LARGEST_TELEGRAM_ID, LARGEST_TELEGRAM_ID);
  return id && *id != 0 ? id : std::nullopt;
}

std::optional<long> error_code_in(const store::Json& value) {
  const auto code = integer_within(value, 100, 599);
  return code ? std::optional<long>(static_cast<long>(*code)) : std::nullopt;
}

std::optional<std::chrono::seconds> retry_after_in(const store::Json& value) {
  if (!value.is_number()) {
    return std::nullopt;
  }
  // Clamped as a double, which every JSON number converts to without undefined behaviour
  // (an integer past 2^53 only loses its last digits, which the clamp drops anyway).
  const double seconds = value.get<double>();
  const auto shortest = static_cast<double>(SHORTEST_RETRY_AFTER.count());
  const auto longest = static_cast<double>(LONGEST_RETRY_AFTER.count());
  if (!(seconds > shortest)) {  // also a NaN
    return SHORTEST_RETRY_AFTER;
  }
  if (seconds >= longest) {
    return LONGEST_RETRY_AFTER;
  }
  return std::chrono::seconds(static_cast<long long>(std::ceil(seconds)));
}

}  // namespace reelnest::telegram
