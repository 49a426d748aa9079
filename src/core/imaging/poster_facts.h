#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/store/json_text.h"

namespace reelnest::imaging {

struct FactRow {
  std::string_view label;  // drawn
  std::string_view key;    // read from the fact table
};

// The info poster's fact rows, in the order they are drawn.
inline constexpr std::array<FactRow, 15> FACT_ROWS{{
    {"امتیاز IMDb", "امتیاز IMDb"},
    {"تعداد رأیها", "تعداد رأیها"},
    {"ژانر", "ژانر"},
    {"زبان", "زبان"},
    {"کشور سازنده", "کشور"},
    {"سال ساخت", "سال"},
    {"بودجه", "بودجه"},
    {"درآمد", "درآمد"},
    {"کارگردان", "کارگردان"},
    {"بازیگران", "بازیگران"},
    {"شرکت سازنده", "شرکت سازنده"},
    {"مدت زمان", "زمان"},
    {"رده سنی", "رده سنی"},
    {"فروش جهانی", "فروش جهانی"},
    {"فروش هفتگی", "فروش هفتگی"},
}};

// A fact's value in plain decimal, or nothing when the row is left out (absent, empty, zero,
// "-").
std::optional<std::string> fact_text(const store::Json& value);

// A fact's value as the poster shows it: money with thousands separators and "$", the vote
// count grouped, the runtime in minutes; other values as `fact_text` gives them. Only the
// drawing changes: the fact table keeps its values.
std::optional<std::string> displayed_fact(std::string_view key, const store::Json& value);

// A whole number with "," between groups of three digits ("63,000,000").
std::string group_digits(long long value);

}  // namespace reelnest::imaging
