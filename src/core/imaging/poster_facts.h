#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/fact_keys.h"
#include "core/store/json_text.h"

namespace reelnest::imaging {

struct FactRow {
  std::string_view label;  // drawn
  std::string_view key;    // read from the fact table
};

// The info poster's fact rows, in the order they are drawn.
inline constexpr std::array<FactRow, 15> FACT_ROWS{{
    {"امتیاز IMDb", base::INFO_RATING},
    {"تعداد رأیها", base::INFO_VOTE_COUNT},
    {"ژانر", base::INFO_GENRE},
    {"زبان", base::INFO_LANGUAGE},
    {"کشور سازنده", base::INFO_COUNTRY},
    {"سال ساخت", base::INFO_YEAR},
    {"بودجه", base::INFO_BUDGET},
    {"درآمد", base::INFO_REVENUE},
    {"کارگردان", base::INFO_DIRECTOR},
    {"بازیگران", base::INFO_ACTORS},
    {"شرکت سازنده", base::INFO_COMPANY},
    {"مدت زمان", base::INFO_RUNTIME},
    {"رده سنی", base::INFO_AGE_RATING},
    {"فروش جهانی", base::INFO_WORLD_SALES},
    {"فروش هفتگی", base::INFO_WEEKLY_SALES},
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
