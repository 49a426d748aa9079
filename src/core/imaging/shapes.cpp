/*
 * Rasterises shapes row by row, without anti-aliasing, by working out the inclusive x range a row
 * covers and handing it to fill_span. Rectangles (radius 0), rounded rectangles and outlines take
 * their ranges from rounded_rectangle_span, while the ellipse and the triangle compute their own.
 * Rows are clipped to the image here, but x ranges are passed on unclipped.
 */
#include "core/imaging/shapes.h"

#include <algorithm>
#include <cmath>

namespace reelnest::imaging {
namespace {

void fill_rounded_rows(Raster& image, Box box, int radius, Rgba colour) {
  const int y_begin = std::max(box.y0, 0);
  const int y_end = std::min(box.y1, image.height - 1);
  for (int y = y_begin; y <= y_end; ++y) {
    const Span span = rounded_rectangle_span(box, radius, y);
    fill_span(image, y, span.x0, span.x1, colour);
  }
}

}  // namespace

Span rounded_rectangle_span(Box box, int radius, int y) {
  if (y < box.y0 || y > box.y1 || box.x1 < box.x0) {
    return {1, 0};
  }
  // Capping at half of each side keeps opposite corners from overlapping; a radius of 0 or less
  // gives a plain rectangle.
  const int r = std::max(0, std::min({radius, (box.x1 - box.x0) / 2, (box.y1 - box.y0) / 2}));
  int dy = 0;
  if (y < box.y0 + r) {
    dy = box.y0 + r - y;
  } else if (y > box.y1 - r) {
    dy = y - (box.y1 - r);
  }
  // dy never exceeds r here, so the root is real. With box (0, 0)-(9, 9) and radius 3, row 1 has
  // dy 2 and dx floor(sqrt(5)) = 2, giving 1..8; straight rows have dy 0, so dx is r and the range
  // is the full width.
  const int dx = static_cast<int>(std::floor(std::sqrt(static_cast<double>(r * r - dy * dy))));
  return {box.x0 + r - dx, box.x1 - r + dx};
}

void fill_rectangle(Raster& image, Box box, Rgba colour) {
  fill_rounded_rows(image, box, 0, colour);
}

void outline_rectangle(Raster& image, Box box, Rgba colour, int width) {
  outline_rounded_rectangle(image, box, 0, colour, width);
}

void fill_rounded_rectangle(Raster& image, Box box, int radius, Rgba colour) {
  fill_rounded_rows(image, box, radius, colour);
}

void outline_rounded_rectangle(Raster& image, Box box, int radius, Rgba colour, int width) {
  const Box inner{box.x0 + width, box.y0 + width, box.x1 - width, box.y1 - width};
  const int inner_radius = std::max(0, radius - width);
  const int y_begin = std::max(box.y0, 0);
  const int y_end = std::min(box.y1, image.height - 1);
  for (int y = y_begin; y <= y_end; ++y) {
    const Span outer = rounded_rectangle_span(box, radius, y);
    const Span hole = rounded_rectangle_span(inner, inner_radius, y);
    // Rows above or below the inner box have no hole, nor does any row once the width uses up the
    // box, so the outer range is filled whole.
    if (hole.x0 > hole.x1) {
      fill_span(image, y, outer.x0, outer.x1, colour);
    } else {
      fill_span(image, y, outer.x0, hole.x0 - 1, colour);
      fill_span(image, y, hole.x1 + 1, outer.x1, colour);
    }
  }
}

void fill_ellipse(Raster& image, Box box, Rgba colour) {
  // Centre and semi-axes of the inclusive box; a pixel centre inside the ellipse is painted.
  const double cx = (box.x0 + box.x1) / 2.0;
  const double cy = (box.y0 + box.y1) / 2.0;
  const double a = (box.x1 - box.x0) / 2.0 + 0.5;
  const double b = (box.y1 - box.y0) / 2.0 + 0.5;
  const int y_begin = std::max(box.y0, 0);
  const int y_end = std::min(box.y1, image.height - 1);
  for (int y = y_begin; y <= y_end; ++y) {
    const double t = (y - cy) / b;
    if (t * t > 1.0) {
      continue;
    }
    const double half = a * std::sqrt(1.0 - t * t);
    // The range reaches half a pixel past the curve at each end, and 1e-9 drops exact ties: for a
    // box spanning 0..4 both ways, the middle row has half 2.5 and gives 0..4, not -1..5.
    fill_span(image, y, static_cast<int>(std::ceil(cx - half - 0.5 + 1e-9)),
              static_cast<int>(std::floor(cx + half + 0.5 - 1e-9)), colour);
  }
}

void fill_corner_triangle(Raster& image, int leg, Rgba colour) {
  for (int y = 0; y <= std::min(leg, image.height - 1); ++y) {
    fill_span(image, y, 0, leg - y, colour);
  }
}

Raster rounded_rectangle_mask(int w, int h, Box box, int radius) {
  Raster mask(w, h, 1, 0);
  fill_rounded_rectangle(mask, box, radius, {255, 255, 255, 255});
  return mask;
}

Raster ellipse_mask(int w, int h, Box box) {
  Raster mask(w, h, 1, 0);
  fill_ellipse(mask, box, {255, 255, 255, 255});
  return mask;
}

}  // namespace reelnest::imaging
