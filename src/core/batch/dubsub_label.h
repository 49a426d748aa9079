#pragma once

#include <optional>
#include <string>
#include <string_view>

// The kind of a build: "dub" (dubbed) or "sub" (subtitled), and the labels shown for it.
namespace reelnest::batch {

inline constexpr std::string_view DUB_MODE = "dub";
inline constexpr std::string_view SUB_MODE = "sub";

// "دوبله" for dub in any letter case, "زیرنویس" for everything else, absent included.
std::string get_dubsub_human(std::optional<std::string_view> value);

// "Dub" or "Sub" for exactly "dub" or "sub", else empty; used in season folder names.
std::string season_dubsub_label(std::string_view mode);

}  // namespace reelnest::batch
