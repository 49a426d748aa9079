#pragma once

#include <QPainterPath>

namespace reelnest::gui {

// The rounded rectangle from (x1, y1) to (x2, y2) as one closed, smoothed polygon: a quadratic
// spline through the 12 points of the rectangle, each point a control point between the
// midpoints of its two sides, so the straight edges stay straight and the corners round.
QPainterPath rounded_rectangle_path(double x1, double y1, double x2, double y2, double radius);

}  // namespace reelnest::gui
