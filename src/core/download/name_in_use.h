#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reelnest::download {

// `name`, or, when it is one of `names_in_use` (compared without regard to ASCII letter case, as
// Windows compares names), "{stem} (n){extension}" for the first n from 2 that none of them is.
// The extension is what follows the last dot; a name whose only dot leads it (".mode") has none.
std::string name_clear_of(std::string_view name, const std::vector<std::string>& names_in_use);

}  // namespace reelnest::download
