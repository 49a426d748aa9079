#pragma once

#include <cstddef>
#include <optional>

namespace reelnest::platform {

// The longest whole path, in UTF-16 units, that the system's file functions accept: 259 on
// Windows unless long paths are enabled there (the program's manifest asks for them), and
// nothing where the program need not mind one.
std::optional<std::size_t> path_length_limit();

}  // namespace reelnest::platform
