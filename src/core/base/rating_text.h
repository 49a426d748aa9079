#pragma once

#include <string>

namespace reelnest::base {

// The rating in fixed-point notation with exactly one decimal, correctly rounded from the
// binary value itself (7.85 is stored as 7.8499999... and gives 7.8; 0 gives 0.0).
std::string format_rating(double rating);

}  // namespace reelnest::base
