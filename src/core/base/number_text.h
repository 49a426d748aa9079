#pragma once

#include <string>

namespace reelnest::base {

// `value` with `decimals` digits after a point, whatever the process locale is ("21.8", never
// "21,8").
std::string fixed_point_text(double value, int decimals);

}  // namespace reelnest::base
