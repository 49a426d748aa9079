/*
 * Builds a smooth closed outline by letting each point of the rectangle bend one curve between the
 * midpoints on either side of it.
 */
#include "gui/kit/rounded_rectangle_path.h"

#include "core/base/progress_geometry.h"

namespace reelnest::gui {
namespace {

QPointF midpoint(const base::CanvasPoint& a, const base::CanvasPoint& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

}  // namespace

QPainterPath rounded_rectangle_path(double x1, double y1, double x2, double y2, double radius) {
  const auto points = base::rounded_rectangle_points(x1, y1, x2, y2, radius);
  const std::size_t count = points.size();
  QPainterPath path;
  // Starts midway between the last point and the first, which is where the loop's last curve ends,
  // as its next index wraps round to 0.
  path.moveTo(midpoint(points[count - 1], points[0]));
  for (std::size_t i = 0; i < count; ++i) {
    const auto& control = points[i];
    path.quadTo(QPointF(control.x, control.y), midpoint(control, points[(i + 1) % count]));
  }
  path.closeSubpath();
  return path;
}

}  // namespace reelnest::gui
