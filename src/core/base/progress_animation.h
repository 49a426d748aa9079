#pragma once

#include <array>
#include <chrono>

#include "core/base/user_interface.h"

namespace reelnest::base {

inline constexpr int PROGRESS_ANIMATION_STEPS = 20;

// The values an animation from `start_value` to `end_value` shows, in order; the last is
// exactly `end_value`.
std::array<double, PROGRESS_ANIMATION_STEPS> progress_animation_values(double start_value,
                                                                       double end_value);

// Moves the window's progress bar to `end_value` in 20 steps over `duration`, showing each step
// and sleeping between them. Blocks the GUI thread for the whole duration, input waits.
void animate_progress_bar(UserInterface& ui, double start_value, double end_value,
                          std::chrono::duration<double> duration = std::chrono::milliseconds(700));

}  // namespace reelnest::base
