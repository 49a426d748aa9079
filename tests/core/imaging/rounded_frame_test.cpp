/*
 * Compares draw_rounded_frame byte for byte with a slower reference drawn in the test itself.
 * PlainShape turns the box, inset by k pixels, into a rounded rectangle and measures how much of a
 * pixel it covers. blend_plainly turns the differences in coverage between neighbouring shapes
 * into colour weights, and plain_frame uses it in the corner squares while writing flat colours
 * along the straight sides. Both renderers start from copies of one background, so a pixel the
 * frame should leave alone has to match too.
 */
#include "core/imaging/rounded_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "support/imaging_test_support.h"

namespace reelnest::imaging {
namespace {

using test_support::varied;

// The frame drawn the plain way, every shape measured at every pixel of the corner squares:
// what the drawing must give exactly.
struct PlainShape {
  // Centre, half extents and radius in edge coordinates, where pixel x spans x to x + 1. The
  // radius never exceeds either half extent.
  double cx, cy, half_x, half_y, radius;

  static PlainShape inset(Box outer, int by, int radius) {
    // The box's far corner is inclusive, so its edge lies at x1 + 1. A box from 10 to 660 with an
    // inset of 2 runs from 12 to 659.
    const double left = outer.x0 + by;
    const double right = outer.x1 + 1 - by;
    const double top = outer.y0 + by;
    const double bottom = outer.y1 + 1 - by;
    // An inset deeper than half the box would give a negative extent. Zero collapses the shape to
    // a line or a point instead.
    const double half_x = std::max(0.0, (right - left) / 2);
    const double half_y = std::max(0.0, (bottom - top) / 2);
    // The inset does not reduce the radius, only lack of room does: a 38 by 27 box turns 20 into
    // 13.5.
    return {(left + right) / 2, (top + bottom) / 2, half_x, half_y,
            std::min({static_cast<double>(radius), half_x, half_y})};
  }

  // Signed distance from the pixel's centre to the outline, turned into a ramp one pixel wide: 0.5
  // inside or deeper gives 1, on the outline 0.5, and 0.5 outside or farther gives 0.
  double coverage(double px, double py) const {
    // The absolute value folds the four quadrants into one. Both offsets are measured from the
    // inner rectangle that lies one radius in from the sides.
    const double qx = std::fabs(px - cx) - (half_x - radius);
    const double qy = std::fabs(py - cy) - (half_y - radius);
    // Past the inner rectangle on both axes the nearest outline is the arc, so the distance is
    // taken from the arc's centre.
    if (qx > 0.0 && qy > 0.0) {
      return std::clamp(0.5 - (std::hypot(qx, qy) - radius), 0.0, 1.0);
    }
    // Here at most one offset is positive, and the larger one decides. With half_x 10 and radius
    // 4, a point 9.5 from the centre on the middle row has qx 3.5, distance -0.5 and coverage 1.
    const double outside = std::max({qx, qy, 0.0});
    const double inside = std::min(std::max(qx, qy), 0.0);
    return std::clamp(0.5 - (outside + inside - radius), 0.0, 1.0);
  }
};

// Expects the shapes from the outermost to the innermost and one more of them than rings, since
// ring k lies between shapes k and k + 1.
void blend_plainly(Raster& image, int x, int y, const std::vector<PlainShape>& shapes,
                   const std::vector<Rgb>& rings) {
  const double px = x + 0.5;
  const double py = y + 0.5;
  double cover = shapes.front().coverage(px, py);
  const double inner = shapes.back().coverage(px, py);
  // Wholly outside the outer shape or wholly inside the innermost one, no ring has a share and the
  // bytes stay as they are.
  if (cover <= 0.0 || inner >= 1.0) {
    return;
  }
  std::uint8_t* p = image.at(x, y);
  // The background keeps what lies outside the outer shape or inside the innermost. With the
  // rings' differences the weights add up to 1: cover 0.75 and inner 0 leave it 0.25.
  const double keep = 1.0 - cover + inner;
  double mixed[3] = {p[0] * keep, p[1] * keep, p[2] * keep};
  for (std::size_t k = 0; k < rings.size(); ++k) {
    const double next = shapes[k + 1].coverage(px, py);
    mixed[0] += (cover - next) * rings[k].r;
    mixed[1] += (cover - next) * rings[k].g;
    mixed[2] += (cover - next) * rings[k].b;
    cover = next;
  }
  // Three bands are written, so an alpha band keeps its value.
  for (int c = 0; c < 3; ++c) {
    p[c] = static_cast<std::uint8_t>(std::clamp(std::lround(mixed[c]), 0L, 255L));
  }
}

// Corner squares mixed from the shapes, elsewhere ring k is the k-th row or column in.
void plain_frame(Raster& image, Box outer, int radius, const std::vector<Rgb>& rings) {
  const int n = static_cast<int>(rings.size());
  std::vector<PlainShape> shapes;
  for (int k = 0; k <= n; ++k) {
    shapes.push_back(PlainShape::inset(outer, k, radius));
  }
  // The innermost arc begins n pixels in and reaches at most radius farther, with one pixel to
  // spare for its soft edge. 18 rings and a radius of 20 give 39.
  const int corner = n + radius + 1;
  // The loops are clipped to the image, but corners and rings are still counted from the unclipped
  // box, so a cut-off frame keeps its geometry.
  for (int y = std::max(outer.y0, 0); y <= std::min(outer.y1, image.height - 1); ++y) {
    for (int x = std::max(outer.x0, 0); x <= std::min(outer.x1, image.width - 1); ++x) {
      const bool corner_x = x < outer.x0 + corner || x > outer.x1 - corner;
      const bool corner_y = y < outer.y0 + corner || y > outer.y1 - corner;
      if (corner_x && corner_y) {
        blend_plainly(image, x, y, shapes, rings);
        continue;
      }
      // Distance to the nearest side, 0 on the outermost row or column.
      const int ring = std::min({x - outer.x0, outer.x1 - x, y - outer.y0, outer.y1 - y});
      if (ring < n) {
        std::uint8_t* p = image.at(x, y);
        const Rgb& c = rings[static_cast<std::size_t>(ring)];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
      }
    }
  }
}

TEST(RoundedFrame, GivesThePixelsOfEveryShapeMeasuredAtEveryPixel) {
  struct Case {
    Box outer;
    int radius;
    int rings;
    int bands;
    int w, h;  // the image's size
  };
  const Case cases[] = {
      {{10, 10, 660, 985}, 20, 18, 3, 680, 1000},  // the info poster's frames
      {{5, 7, 241, 353}, 20, 10, 3, 250, 360},     // its thumbnails' frames
      {{-15, -9, 120, 90}, 20, 18, 4, 140, 100},   // clipped at the top left, with alpha
      {{30, 20, 160, 120}, 20, 18, 3, 140, 100},   // clipped at the bottom right
      {{3, 4, 40, 30}, 20, 10, 3, 50, 40},         // smaller than its corners: the radius shrinks
      {{8, 8, 60, 60}, 0, 5, 3, 70, 70},           // square corners
      {{2, 2, 70, 50}, 7, 25, 3, 80, 60},          // more rings than the box is deep
      {{12, 6, 13, 7}, 20, 1, 3, 20, 20},          // two pixels square
  };
  for (const Case& c : cases) {
    std::vector<Rgb> rings;
    for (int k = 0; k < c.rings; ++k) {
      // Each ring differs from its neighbours, so a ring drawn one pixel off shows up. The blue
      // value wraps: 9 * 31 = 279 becomes 23.
      rings.push_back({static_cast<std::uint8_t>(40 + 9 * k),
                       static_cast<std::uint8_t>(250 - 7 * k), static_cast<std::uint8_t>(k * 31)});
    }
    Raster expected = varied(c.w, c.h, c.bands);
    Raster drawn = expected;
    plain_frame(expected, c.outer, c.radius, rings);
    draw_rounded_frame(drawn, c.outer, c.radius, rings);
    EXPECT_EQ(drawn.pixels, expected.pixels)
        << c.outer.x0 << "," << c.outer.y0 << " - " << c.outer.x1 << "," << c.outer.y1 << " r "
        << c.radius << ", " << c.rings << " rings";
  }
  // Boxes of every shape up to a little more than two corners, where the shapes shrink and meet.
  const Raster background = varied(60, 60, 3);
  for (const int radius : {0, 3, 20}) {
    for (const int count : {1, 10, 18}) {
      std::vector<Rgb> rings;
      for (int k = 0; k < count; ++k) {
        rings.push_back(
            {static_cast<std::uint8_t>(250 - 11 * k), 30, static_cast<std::uint8_t>(13 * k)});
      }
      // The box starts at (1, 2) and its corners are inclusive, so x1 = w and y1 = h + 1 make it
      // exactly w by h. The largest, 57 by 57, still fits the background.
      for (int w = 1; w <= 57; w += 4) {
        for (int h = 1; h <= 57; h += 7) {
          Raster expected = background;
          Raster drawn = background;
          plain_frame(expected, {1, 2, w, h + 1}, radius, rings);
          draw_rounded_frame(drawn, {1, 2, w, h + 1}, radius, rings);
          ASSERT_EQ(drawn.pixels, expected.pixels)
              << w << " x " << h << " r " << radius << ", " << count << " rings";
        }
      }
    }
  }
}

}  // namespace
}  // namespace reelnest::imaging
