/*
 * Turns a progress value into a percentage and that into a fill width, and lays out the outline of
 * the bar.
 */
#include "core/base/progress_geometry.h"

#include <cmath>

namespace reelnest::base {

std::optional<double> stored_progress_maximum(double maximum) {
  return maximum > 0 ? std::optional<double>(maximum) : std::nullopt;
}

double progress_percentage(std::optional<double> maximum, double value) {
  // Tests the maximum again, so a caller passing 0 directly does not cause a division by it.
  if (maximum && *maximum > 0) {
    return value / *maximum * 100.0;
  }
  return value;
}

int progress_fill_width(int canvas_width, double percentage) {
  // A canvas 204 wide at 33.3 percent gives 66.6, so 66 pixels.
  return static_cast<int>(std::trunc((canvas_width - 4) * percentage / 100.0));
}

std::array<CanvasPoint, 12> rounded_rectangle_points(double x1, double y1, double x2, double y2,
                                                     double radius) {
  const double r = radius;
  // Follows the sides y1, x2, y2 and x1 in turn.
  return {{{x1 + r, y1},
           {x2 - r, y1},
           {x2, y1},
           {x2, y1 + r},
           {x2, y2 - r},
           {x2, y2},
           {x2 - r, y2},
           {x1 + r, y2},
           {x1, y2},
           {x1, y2 - r},
           {x1, y1 + r},
           {x1, y1}}};
}

}  // namespace reelnest::base
