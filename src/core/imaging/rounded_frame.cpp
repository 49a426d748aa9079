#include "core/imaging/rounded_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace reelnest::imaging {
namespace {

// Signed distance from (px, py) to the edge of a rounded rectangle given by its pixel edges;
// negative inside.
struct RoundedShape {
  static constexpr double SURE = 1e-9;
  double cx, cy, half_x, half_y, radius;

  static RoundedShape inset(Box outer, int by, int radius) {
    const double left = outer.x0 + by;
    const double right = outer.x1 + 1 - by;
    const double top = outer.y0 + by;
    const double bottom = outer.y1 + 1 - by;
    const double half_x = std::max(0.0, (right - left) / 2);
    const double half_y = std::max(0.0, (bottom - top) / 2);
    return {(left + right) / 2, (top + bottom) / 2, half_x, half_y,
            std::min({static_cast<double>(radius), half_x, half_y})};
  }

  double coverage(double px, double py) const {
    const double qx = std::fabs(px - cx) - (half_x - radius);
    const double qy = std::fabs(py - cy) - (half_y - radius);
    if (qx > 0.0 && qy > 0.0) {
      // Beyond both straight edges the distance is hypot(qx, qy) - radius. The plain square
      // root is within a few units of the last place of it, so where it lies clearly past
      // half a pixel either way the coverage is exactly 0 or 1 and hypot is not needed.
      const double near = std::sqrt(qx * qx + qy * qy) - radius;
      if (near >= 0.5 + SURE) {
        return 0.0;
      }
      if (near <= -0.5 - SURE) {
        return 1.0;
      }
      return std::clamp(0.5 - (std::hypot(qx, qy) + 0.0 - radius), 0.0, 1.0);
    }
    // hypot(d, 0) is d exactly: within the straight edges the distance needs no root.
    const double outside = std::max({qx, qy, 0.0});
    const double inside = std::min(std::max(qx, qy), 0.0);
    return std::clamp(0.5 - (outside + inside - radius), 0.0, 1.0);
  }
};

void set_colour(Raster& image, int x, int y, Rgb c) {
  std::uint8_t* p = image.at(x, y);
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
}

// How a corner pixel is mixed: the pixel times `keep`, then each ring with a share that is not
// zero, in ring order (adding a zero share changes no sum, so those are left out).
struct CornerMix {
  bool untouched = true;  // wholly outside the outer shape or wholly inside the inner one
  double keep = 0.0;
  std::uint32_t first_share = 0;
  std::uint32_t share_count = 0;
};

struct RingShare {
  std::uint32_t ring;
  double share;
};

// The mixes of one corner square, `size` pixels on a side, measured from the outer corner. The
// shapes are symmetric about the box's centre lines, so the other three corners mirror it.
//
// Each shape lies at least a pixel inside the one before it (or is the same when the box is too
// small for it), so a pixel's coverage never rises from shape to shape inward: the shapes that
// cover it wholly come first, those that miss it last, and only the turn between them is
// measured, starting where it was for the pixel before.
class CornerTable {
 public:
  CornerTable(Box outer, int size, const std::vector<RoundedShape>& shapes)
      : size_(size), shapes_(shapes), covers_(shapes.size()) {
    mixes_.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int j = 0; j < size; ++j) {
      for (int i = 0; i < size; ++i) {
        mixes_[index(i, j)] = measure(outer.x0 + i + 0.5, outer.y0 + j + 0.5);
      }
    }
  }

  const CornerMix& mix(int i, int j) const { return mixes_[index(i, j)]; }
  std::span<const RingShare> shares(const CornerMix& mix) const {
    return std::span(shares_).subspan(mix.first_share, mix.share_count);
  }

 private:
  static constexpr double UNMEASURED = -1.0;

  std::size_t index(int i, int j) const {
    return static_cast<std::size_t>(j) * static_cast<std::size_t>(size_) +
           static_cast<std::size_t>(i);
  }

  double cover(std::size_t k, double px, double py) {
    if (covers_[k] == UNMEASURED) {
      covers_[k] = shapes_[k].coverage(px, py);
    }
    return covers_[k];
  }

  CornerMix measure(double px, double py) {
    std::fill(covers_.begin(), covers_.end(), UNMEASURED);
    const std::size_t last = shapes_.size() - 1;
    CornerMix mix;
    const double outer = cover(0, px, py);
    if (outer <= 0.0) {
      return mix;
    }
    const double inner = cover(last, px, py);
    if (inner >= 1.0) {
      return mix;
    }
    mix.untouched = false;
    mix.keep = 1.0 - outer + inner;
    // The first shape that does not cover the pixel wholly (the innermost one does not), then
    // the first that misses it.
    std::size_t partial = std::min(turn_, last);
    if (cover(partial, px, py) < 1.0) {
      while (partial > 0 && cover(partial - 1, px, py) < 1.0) {
        --partial;
      }
    } else {
      while (cover(partial, px, py) >= 1.0) {
        ++partial;
      }
    }
    turn_ = partial;
    std::size_t missing = partial;
    while (missing <= last && cover(missing, px, py) > 0.0) {
      ++missing;
    }
    // Ring k's share is what shape k covers beyond shape k + 1: nothing where both cover the
    // pixel wholly or both miss it.
    mix.first_share = static_cast<std::uint32_t>(shares_.size());
    for (std::size_t k = partial > 0 ? partial - 1 : 0; k < std::min(missing, last); ++k) {
      const double share = cover(k, px, py) - cover(k + 1, px, py);
      if (share != 0.0) {
        shares_.push_back({static_cast<std::uint32_t>(k), share});
      }
    }
    mix.share_count = static_cast<std::uint32_t>(shares_.size()) - mix.first_share;
    return mix;
  }

  int size_;
  const std::vector<RoundedShape>& shapes_;
  std::vector<double> covers_;  // of the pixel being measured, by shape
  std::size_t turn_ = 0;
  std::vector<CornerMix> mixes_;
  std::vector<RingShare> shares_;
};

// std::lround where it matters here, without the library call: a value below zero gives at most
// zero, as lround's does after the clamp that follows; from zero up, halves round up, and the
// fraction is exact.
long rounded(double value) {
  const auto whole = static_cast<long>(value);
  return value - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
}

// Mixes the pixel: the shapes' coverages decide how much of each ring and of the pixel shows.
void blend_corner_pixel(Raster& image, int x, int y, const CornerTable& table, int i, int j,
                        std::span<const Rgb> rings) {
  const CornerMix& mix = table.mix(i, j);
  if (mix.untouched) {
    return;
  }
  std::uint8_t* p = image.at(x, y);
  double mixed[3] = {p[0] * mix.keep, p[1] * mix.keep, p[2] * mix.keep};
  for (const RingShare& s : table.shares(mix)) {
    const Rgb& ring = rings[s.ring];
    mixed[0] += s.share * ring.r;
    mixed[1] += s.share * ring.g;
    mixed[2] += s.share * ring.b;
  }
  for (int c = 0; c < 3; ++c) {
    p[c] = static_cast<std::uint8_t>(std::clamp(rounded(mixed[c]), 0L, 255L));
  }
}

// Pixels x_from..x_to of row y set to the colour, alpha left as it is.
void set_colour_run(Raster& image, int y, int x_from, int x_to, Rgb c) {
  if (image.bands != 3) {
    for (int x = x_from; x <= x_to; ++x) {
      set_colour(image, x, y, c);
    }
    return;
  }
  // The first pixel, then the filled part copied after itself until the run is full.
  std::uint8_t* run = image.at(x_from, y);
  const std::size_t size = static_cast<std::size_t>(x_to - x_from + 1) * 3;
  run[0] = c.r;
  run[1] = c.g;
  run[2] = c.b;
  for (std::size_t filled = 3; filled < size;) {
    const std::size_t copied = std::min(filled, size - filled);
    std::memcpy(run + filled, run, copied);
    filled += copied;
  }
}

}  // namespace

void draw_rounded_frame(Raster& image, Box outer, int radius, std::span<const Rgb> rings) {
  const int n = static_cast<int>(rings.size());
  if (n == 0 || image.bands < 3) {
    return;
  }
  std::vector<RoundedShape> shapes;
  for (int k = 0; k <= n; ++k) {
    shapes.push_back(RoundedShape::inset(outer, k, radius));
  }
  // Away from the corners every edge is pixel-aligned: ring k is the k-th row or column.
  const int corner = n + radius + 1;
  const int y_begin = std::max(outer.y0, 0);
  const int y_end = std::min(outer.y1, image.height - 1);
  const int x_begin = std::max(outer.x0, 0);
  const int x_end = std::min(outer.x1, image.width - 1);
  const CornerTable table(outer, corner, shapes);
  const int middle_from = std::max(x_begin, outer.x0 + corner);
  const int middle_to = std::min(x_end, outer.x1 - corner);
  for (int y = y_begin; y <= y_end; ++y) {
    const int from_edge_y = std::min(y - outer.y0, outer.y1 - y);
    if (from_edge_y >= corner) {
      // Between the corners: ring k is the k-th column from either side.
      for (int x = x_begin; x <= x_end; ++x) {
        const int from_edge_x = std::min(x - outer.x0, outer.x1 - x);
        if (from_edge_x < n) {
          set_colour(image, x, y, rings[static_cast<std::size_t>(from_edge_x)]);
        } else {
          x = std::max(x, outer.x1 - n);  // the inside of the frame is left as it is
        }
      }
      continue;
    }
    for (int x = x_begin; x <= x_end; ++x) {
      if (x == middle_from && middle_from <= middle_to) {
        // Between the corners of a row of ring k (or of the inside), all one colour.
        if (from_edge_y < n) {
          set_colour_run(image, y, middle_from, middle_to,
                         rings[static_cast<std::size_t>(from_edge_y)]);
        }
        x = middle_to;
        continue;
      }
      blend_corner_pixel(image, x, y, table, std::min(x - outer.x0, outer.x1 - x), from_edge_y,
                         rings);
    }
  }
}

}  // namespace reelnest::imaging
