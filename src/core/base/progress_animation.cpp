#include "core/base/progress_animation.h"

namespace reelnest::base {

std::array<double, PROGRESS_ANIMATION_STEPS> progress_animation_values(double start_value,
                                                                       double end_value) {
  std::array<double, PROGRESS_ANIMATION_STEPS> values{};
  for (int step = 1; step <= PROGRESS_ANIMATION_STEPS; ++step) {
    values[static_cast<std::size_t>(step - 1)] =
        start_value + (end_value - start_value) * step / PROGRESS_ANIMATION_STEPS;
  }
  values.back() = end_value;  // not left to rounding: the bar ends exactly where it was sent
  return values;
}

}  // namespace reelnest::base
