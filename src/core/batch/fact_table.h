#pragma once

#include <string_view>

#include "core/store/json_text.h"

// `info_dict`: a title's facts under Persian labels, in this order, each holding the title
// record's member unchanged (numbers stay numbers) or "-" when the record lacks it. The genre
// names are joined by ", ". The last three facts have no member in a title record and are
// always "-". Readers skip or pick entries; none changes the table.
namespace reelnest::batch {

inline constexpr std::string_view base::INFO_TITLE = "عنوان";
inline constexpr std::string_view base::INFO_RATING = "امتیاز IMDb";
inline constexpr std::string_view base::INFO_VOTE_COUNT = "تعداد رأیها";
inline constexpr std::string_view base::INFO_GENRE = "ژانر";
inline constexpr std::string_view base::INFO_LANGUAGE = "زبان";
inline constexpr std::string_view base::INFO_COUNTRY = "کشور";
inline constexpr std::string_view base::INFO_YEAR = "سال";
inline constexpr std::string_view base::INFO_BUDGET = "بودجه";
inline constexpr std::string_view base::INFO_REVENUE = "درآمد";
inline constexpr std::string_view base::INFO_DIRECTOR = "کارگردان";
inline constexpr std::string_view base::INFO_ACTORS = "بازیگران";
inline constexpr std::string_view base::INFO_COMPANY = "شرکت سازنده";
inline constexpr std::string_view base::INFO_RUNTIME = "زمان";
inline constexpr std::string_view base::INFO_AGE_RATING = "رده سنی";
inline constexpr std::string_view base::INFO_WORLD_SALES = "فروش جهانی";
inline constexpr std::string_view base::INFO_WEEKLY_SALES = "فروش هفتگی";

// The value of a fact the title does not have.
inline constexpr std::string_view base::NO_FACT = "-";

store::Json make_info_dict(const store::Json& title_info);

}  // namespace reelnest::batch
