#pragma once

#include <array>

namespace reelnest::base {

inline constexpr int PROGRESS_ANIMATION_STEPS = 20;

// The values an animation from `start_value` to `end_value` shows, in order; the last is
// exactly `end_value`.
std::array<double, PROGRESS_ANIMATION_STEPS> progress_animation_values(double start_value,
                                                                       double end_value);

}  // namespace reelnest::base
