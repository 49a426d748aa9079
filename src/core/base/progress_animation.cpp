/*
 * Moves the progress bar in equal steps: the values are worked out first, then each is set,
 * painted and held for an equal share of the duration.
 */
#include "core/base/progress_animation.h"

#include <thread>

namespace reelnest::base {

std::array<double, PROGRESS_ANIMATION_STEPS> progress_animation_values(double start_value,
                                                                       double end_value) {
  std::array<double, PROGRESS_ANIMATION_STEPS> values{};
  for (int step = 1; step <= PROGRESS_ANIMATION_STEPS; ++step) {
    // Steps count from 1, so the start value itself is not shown again: 0 to 50 begins with 2.5.
    values[static_cast<std::size_t>(step - 1)] =
        start_value + (end_value - start_value) * step / PROGRESS_ANIMATION_STEPS;
  }
  values.back() = end_value;  // not left to rounding: the bar ends exactly where it was sent
  return values;
}

void animate_progress_bar(UserInterface& ui, double start_value, double end_value,
                          std::chrono::duration<double> duration) {
  const auto step_time = duration / PROGRESS_ANIMATION_STEPS;
  for (const double value : progress_animation_values(start_value, end_value)) {
    ui.progress_bar().set(value);
    // Paints the new value before the sleep, as the event loop does not run during this call.
    ui.process_idle_tasks();
    std::this_thread::sleep_for(step_time);
  }
}

}  // namespace reelnest::base
