#include "core/imaging/resampling.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace reelnest::imaging {
namespace {

// One output coordinate's weights over the source run first, first + 1, ...; they sum to 1.
// Taps beyond the image's edge are folded onto the edge pixel, which extends the edge.
struct Taps {
  int first = 0;
  std::vector<float> weight;
};

// A float image, channels interleaved; colour channels are premultiplied when it has alpha.
struct Plane {
  int width = 0;
  int height = 0;
  int bands = 0;
  std::unique_ptr<float[]> values;  // left unset: every value is written before it is read

  Plane(int w, int h, int b)
      : width(w),
        height(h),
        bands(b),
        values(std::make_unique_for_overwrite<float[]>(static_cast<std::size_t>(h) * row_size())) {}
  std::size_t row_size() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(bands);
  }
  std::size_t size() const { return static_cast<std::size_t>(height) * row_size(); }
  float* row(int y) { return values.get() + static_cast<std::size_t>(y) * row_size(); }
  const float* row(int y) const { return values.get() + static_cast<std::size_t>(y) * row_size(); }
};

bool has_alpha(int bands) {
  return bands == 2 || bands == 4;
}

// Premultiplying by an alpha that is everywhere 255 changes nothing, so it is skipped.
bool needs_premultiplying(const Raster& image) {
  if (!has_alpha(image.bands)) {
    return false;
  }
  const auto bands = static_cast<std::size_t>(image.bands);
  for (std::size_t a = bands - 1; a < image.pixels.size(); a += bands) {
    if (image.pixels[a] != 255) {
      return true;
    }
  }
  return false;
}

double lanczos3(double x) {
  x = std::abs(x);
  if (x < 1e-9) {
    return 1.0;
  }
  if (x >= 3.0) {
    return 0.0;
  }
  const double px = std::numbers::pi * x;
  return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// Taps of every output coordinate for a kernel sampled at `kernel(distance)` out to `support`
// source pixels, with the pixel centres of the two sizes aligned.
template <typename Kernel>
std::vector<Taps> taps_for(int in, int out, double stretch, double support, Kernel kernel) {
  const double scale = static_cast<double>(in) / out;
  std::vector<Taps> all(static_cast<std::size_t>(out));
  for (int o = 0; o < out; ++o) {
    const double centre = (o + 0.5) * scale - 0.5;
    const int first = static_cast<int>(std::floor(centre - support)) + 1;
    const int last = static_cast<int>(std::ceil(centre + support)) - 1;
    Taps& taps = all[static_cast<std::size_t>(o)];
    taps.first = std::clamp(first, 0, in - 1);
    const int end = std::clamp(last, 0, in - 1);
    std::vector<double> weights(static_cast<std::size_t>(end - taps.first + 1), 0.0);
    double sum = 0;
    for (int i = first; i <= last; ++i) {
      const double w = kernel((i - centre) / stretch);
      weights[static_cast<std::size_t>(std::clamp(i, taps.first, end) - taps.first)] += w;
      sum += w;
    }
    for (const double w : weights) {
      taps.weight.push_back(static_cast<float>(w / sum));
    }
  }
  return all;
}

std::vector<Taps> lanczos_taps(int in, int out) {
  const double stretch = std::max(1.0, static_cast<double>(in) / out);
  return taps_for(in, out, stretch, 3.0 * stretch, lanczos3);
}

Plane plane_of(const Raster& image, bool premultiply) {
  Plane plane(image.width, image.height, image.bands);
  const std::size_t count = plane.size();
  for (std::size_t i = 0; i < count; ++i) {
    plane.values[i] = image.pixels[i];
  }
  if (premultiply) {
    const auto bands = static_cast<std::size_t>(image.bands);
    for (std::size_t p = 0; p < count; p += bands) {
      const float alpha = plane.values[p + bands - 1] / 255.0f;
      for (std::size_t c = 0; c + 1 < bands; ++c) {
        plane.values[p + c] *= alpha;
      }
    }
  }
  return plane;
}

// Through a 32-bit integer, which the compiler turns into vector conversions.
std::uint8_t to_byte(float value) {
  return static_cast<std::uint8_t>(
      static_cast<std::int32_t>(std::min(std::max(value, 0.0f), 255.0f) + 0.5f));
}

// Stores one float row into the raster, undoing any premultiplication.
void store_row(const float* values, bool premultiplied, Raster& image, int y) {
  std::uint8_t* target = image.at(0, y);
  const auto bands = static_cast<std::size_t>(image.bands);
  const std::size_t count = static_cast<std::size_t>(image.width) * bands;
  if (!premultiplied) {
    for (std::size_t i = 0; i < count; ++i) {
      target[i] = to_byte(values[i]);
    }
    return;
  }
  for (std::size_t p = 0; p < count; p += bands) {
    const float alpha = values[p + bands - 1];
    const std::uint8_t stored_alpha = to_byte(alpha);
    for (std::size_t c = 0; c + 1 < bands; ++c) {
      target[p + c] = stored_alpha == 0 ? 0 : to_byte(values[p + c] * 255.0f / alpha);
    }
    target[p + bands - 1] = stored_alpha;
  }
}

template <std::size_t B>
void horizontal_row_of(const float* source, const std::vector<Taps>& columns, float* target) {
  for (const Taps& taps : columns) {
    float sum[B] = {};
    const std::size_t count = taps.weight.size();
    const float* s = source + static_cast<std::size_t>(taps.first) * B;
    for (std::size_t k = 0; k < count; ++k, s += B) {
      const float w = taps.weight[k];
      for (std::size_t c = 0; c < B; ++c) {
        sum[c] += w * s[c];
      }
    }
    for (std::size_t c = 0; c < B; ++c) {
      target[c] = sum[c];
    }
    target += B;
  }
}

void horizontal_row(const float* source, int bands, const std::vector<Taps>& columns,
                    float* target) {
  switch (bands) {
    case 1:
      return horizontal_row_of<1>(source, columns, target);
    case 2:
      return horizontal_row_of<2>(source, columns, target);
    case 3:
      return horizontal_row_of<3>(source, columns, target);
    default:
      return horizontal_row_of<4>(source, columns, target);
  }
}

void vertical_row(const Plane& source, const Taps& taps, float* target) {
  const std::size_t count = source.row_size();
  std::fill(target, target + count, 0.0f);
  for (std::size_t k = 0; k < taps.weight.size(); ++k) {
    const float* s = source.row(taps.first + static_cast<int>(k));
    const float w = taps.weight[k];
    for (std::size_t i = 0; i < count; ++i) {
      target[i] += w * s[i];
    }
  }
}

std::size_t tap_count(const std::vector<Taps>& all) {
  std::size_t count = 0;
  for (const Taps& taps : all) {
    count += taps.weight.size();
  }
  return count;
}

// Filters along x, then y (or y, then x when that is cheaper), writing the last pass's rows
// straight into the result so no full-size float copy of the output is held.
Raster separable(const Raster& image, int w, int h, const std::vector<Taps>& columns,
                 const std::vector<Taps>& rows) {
  const bool premultiplied = needs_premultiplying(image);
  const Plane source = plane_of(image, premultiplied);
  Raster result(w, h, image.bands);
  std::vector<float> line(static_cast<std::size_t>(w) * static_cast<std::size_t>(image.bands));
  const std::size_t x_first_cost = tap_count(columns) * static_cast<std::size_t>(image.height) +
                                   tap_count(rows) * static_cast<std::size_t>(w);
  const std::size_t y_first_cost = tap_count(rows) * static_cast<std::size_t>(image.width) +
                                   tap_count(columns) * static_cast<std::size_t>(h);
  if (x_first_cost <= y_first_cost) {
    Plane middle(w, image.height, image.bands);
    for (int y = 0; y < image.height; ++y) {
      horizontal_row(source.row(y), image.bands, columns, middle.row(y));
    }
    for (int y = 0; y < h; ++y) {
      vertical_row(middle, rows[static_cast<std::size_t>(y)], line.data());
      store_row(line.data(), premultiplied, result, y);
    }
  } else {
    Plane middle(image.width, h, image.bands);
    for (int y = 0; y < h; ++y) {
      vertical_row(source, rows[static_cast<std::size_t>(y)], middle.row(y));
    }
    for (int y = 0; y < h; ++y) {
      horizontal_row(middle.row(y), image.bands, columns, line.data());
      store_row(line.data(), premultiplied, result, y);
    }
  }
  return result;
}

}  // namespace

Raster resize_exact(const Raster& image, int w, int h) {
  if (w <= 0 || h <= 0 || image.width <= 0 || image.height <= 0) {
    throw std::invalid_argument("cannot resize to or from an empty image");
  }
  if (image.width == w && image.height == h) {
    return image;
  }
  const std::vector<Taps> columns = lanczos_taps(image.width, w);
  const bool same_axes = image.width == image.height && w == h;
  return separable(image, w, h, columns, same_axes ? columns : lanczos_taps(image.height, h));
}

Raster gaussian_blur(const Raster& image, double sigma) {
  if (sigma <= 0.0 || image.width == 0 || image.height == 0) {
    return image;
  }
  const double reach = std::ceil(4.0 * sigma) + 1.0;
  const auto gaussian = [sigma](double x) { return std::exp(-x * x / (2.0 * sigma * sigma)); };
  // Blurring keeps the size: both axes map each pixel onto itself.
  return separable(image, image.width, image.height,
                   taps_for(image.width, image.width, 1.0, reach, gaussian),
                   taps_for(image.height, image.height, 1.0, reach, gaussian));
}

}  // namespace reelnest::imaging
