#pragma once

#include <array>
#include <optional>

// The arithmetic of the rounded progress bar, apart from any toolkit.
namespace reelnest::base {

inline constexpr int PROGRESS_CANVAS_HEIGHT = 20;

// The maximum a bar stores when configured with `maximum`: none for 0 or less.
std::optional<double> stored_progress_maximum(double maximum);

// The percentage a value fills: value / maximum × 100 with a maximum above 0, otherwise the
// value itself. Not clamped: above 100 the fill runs past the trough.
double progress_percentage(std::optional<double> maximum, double value);

// Whole pixels of fill inside a canvas `canvas_width` wide: (W − 4) × p / 100, truncated
// toward zero.
int progress_fill_width(int canvas_width, double percentage);

struct CanvasPoint {
  double x;
  double y;
  friend bool operator==(const CanvasPoint&, const CanvasPoint&) = default;
};

// The 12 points of a rounded rectangle from (x1, y1) to (x2, y2), in drawing order. Each corner
// appears between its two edge points, so a spline through them rounds only the corners.
std::array<CanvasPoint, 12> rounded_rectangle_points(double x1, double y1, double x2, double y2,
                                                     double radius);

}  // namespace reelnest::base
