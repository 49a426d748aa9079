#pragma once

#include <string_view>

// The Persian labels of a title's facts (`info_dict`), in the table's order, and the value of a
// fact the title does not have.
namespace reelnest::base {

inline constexpr std::string_view INFO_TITLE = "عنوان";
inline constexpr std::string_view INFO_RATING = "امتیاز IMDb";
inline constexpr std::string_view INFO_VOTE_COUNT = "تعداد رأیها";
inline constexpr std::string_view INFO_GENRE = "ژانر";
inline constexpr std::string_view INFO_LANGUAGE = "زبان";
inline constexpr std::string_view INFO_COUNTRY = "کشور";
inline constexpr std::string_view INFO_YEAR = "سال";
inline constexpr std::string_view INFO_BUDGET = "بودجه";
inline constexpr std::string_view INFO_REVENUE = "درآمد";
inline constexpr std::string_view INFO_DIRECTOR = "کارگردان";
inline constexpr std::string_view INFO_ACTORS = "بازیگران";
inline constexpr std::string_view INFO_COMPANY = "شرکت سازنده";
inline constexpr std::string_view INFO_RUNTIME = "زمان";
inline constexpr std::string_view INFO_AGE_RATING = "رده سنی";
inline constexpr std::string_view INFO_WORLD_SALES = "فروش جهانی";
inline constexpr std::string_view INFO_WEEKLY_SALES = "فروش هفتگی";

inline constexpr std::string_view NO_FACT = "-";

}  // namespace reelnest::base
