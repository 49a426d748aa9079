#include "core/imaging/resampling.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <thread>
#include <vector>

// Four floats at a time where the processor has SSE2 (every x86-64). Each lane does exactly the
// multiplications and additions of the plain loops, in the same order and without fused
// multiply-add, so both give the same pixels.
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define REELNEST_RESAMPLE_SSE2 1
#endif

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
        values(std::make_unique_for_overwrite<float[]>(size() + PADDING)) {
    std::fill(values.get() + size(), values.get() + size() + PADDING, 0.0f);
  }
  // Floats after the last value, so that reading four floats at any pixel stays inside.
  static constexpr std::size_t PADDING = 4;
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
    std::size_t i = 0;
#ifdef REELNEST_RESAMPLE_SSE2
    // to_byte on sixteen values at a time: the same clamp, the same +0.5 and truncation.
    const __m128 low = _mm_setzero_ps();
    const __m128 high = _mm_set1_ps(255.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const auto rounded = [&](const float* v) {
      return _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(_mm_max_ps(_mm_loadu_ps(v), low), high), half));
    };
    for (; i + 16 <= count; i += 16) {
      const __m128i a = _mm_packs_epi32(rounded(values + i), rounded(values + i + 4));
      const __m128i b = _mm_packs_epi32(rounded(values + i + 8), rounded(values + i + 12));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < count; ++i) {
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

#ifdef REELNEST_RESAMPLE_SSE2
// Three or four channels: one pixel's channels in one vector. With three, the fourth lane reads
// the next pixel's first value (or the plane's padding) and is dropped.
template <std::size_t B>
void horizontal_row_of_pixels(const float* source, const std::vector<Taps>& columns,
                              float* target) {
  for (const Taps& taps : columns) {
    __m128 sum = _mm_setzero_ps();
    const std::size_t count = taps.weight.size();
    const float* s = source + static_cast<std::size_t>(taps.first) * B;
    for (std::size_t k = 0; k < count; ++k, s += B) {
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(taps.weight[k]), _mm_loadu_ps(s)));
    }
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, sum);
    for (std::size_t c = 0; c < B; ++c) {
      target[c] = lanes[c];
    }
    target += B;
  }
}
#endif

void horizontal_row(const float* source, int bands, const std::vector<Taps>& columns,
                    float* target) {
  switch (bands) {
    case 1:
      return horizontal_row_of<1>(source, columns, target);
    case 2:
      return horizontal_row_of<2>(source, columns, target);
#ifdef REELNEST_RESAMPLE_SSE2
    case 3:
      return horizontal_row_of_pixels<3>(source, columns, target);
    default:
      return horizontal_row_of_pixels<4>(source, columns, target);
#else
    case 3:
      return horizontal_row_of<3>(source, columns, target);
    default:
      return horizontal_row_of<4>(source, columns, target);
#endif
  }
}

// target[i] = 0 + w0 × s0[i] + w1 × s1[i] + ..., each value's sum kept in a register.
void vertical_row_plain(const float* const* sources, const float* weights, std::size_t taps,
                        std::size_t count, float* target, std::size_t from) {
  for (std::size_t i = from; i < count; ++i) {
    float sum = 0.0f;
    for (std::size_t k = 0; k < taps; ++k) {
      sum += weights[k] * sources[k][i];
    }
    target[i] = sum;
  }
}

#ifdef REELNEST_RESAMPLE_SSE2
std::size_t vertical_row_sse2(const float* const* sources, const float* weights, std::size_t taps,
                              std::size_t count, float* target) {
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128 sum = _mm_setzero_ps();
    for (std::size_t k = 0; k < taps; ++k) {
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(weights[k]), _mm_loadu_ps(sources[k] + i)));
    }
    _mm_storeu_ps(target + i, sum);
  }
  return i;
}
#endif

#if defined(REELNEST_RESAMPLE_SSE2) && defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define REELNEST_RESAMPLE_AVX2 1
// Eight values at a time on processors that have AVX2 (chosen when the program runs). The
// target names AVX2 alone, not FMA, so multiplications and additions stay separate.
__attribute__((target("avx2"))) std::size_t vertical_row_avx2(const float* const* sources,
                                                              const float* weights,
                                                              std::size_t taps, std::size_t count,
                                                              float* target) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256 sum = _mm256_setzero_ps();
    for (std::size_t k = 0; k < taps; ++k) {
      sum = _mm256_add_ps(
          sum, _mm256_mul_ps(_mm256_set1_ps(weights[k]), _mm256_loadu_ps(sources[k] + i)));
    }
    _mm256_storeu_ps(target + i, sum);
  }
  return i;
}

bool has_avx2() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported;
}
#endif

void vertical_row(const Plane& source, const Taps& taps, float* target) {
  const std::size_t count = source.row_size();
  const std::size_t n = taps.weight.size();
  std::vector<const float*> sources(n);
  for (std::size_t k = 0; k < n; ++k) {
    sources[k] = source.row(taps.first + static_cast<int>(k));
  }
  std::size_t done = 0;
#if defined(REELNEST_RESAMPLE_AVX2)
  if (has_avx2()) {
    done = vertical_row_avx2(sources.data(), taps.weight.data(), n, count, target);
  } else {
    done = vertical_row_sse2(sources.data(), taps.weight.data(), n, count, target);
  }
#elif defined(REELNEST_RESAMPLE_SSE2)
  done = vertical_row_sse2(sources.data(), taps.weight.data(), n, count, target);
#endif
  vertical_row_plain(sources.data(), taps.weight.data(), n, count, target, done);
}

// Runs `row(first, end)` over [0, count) in up to `threads` slices side by side.
void for_row_slices(int count, int threads, const std::function<void(int, int)>& row) {
  const int slices = std::clamp(std::min(threads, count / 16), 1, count > 0 ? count : 1);
  if (slices <= 1) {
    row(0, count);
    return;
  }
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(slices - 1));
  const int step = (count + slices - 1) / slices;
  for (int first = step; first < count; first += step) {
    workers.emplace_back(row, first, std::min(count, first + step));
  }
  row(0, std::min(count, step));
  for (std::thread& worker : workers) {
    worker.join();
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
                 const std::vector<Taps>& rows, int threads) {
  const bool premultiplied = needs_premultiplying(image);
  const Plane source = plane_of(image, premultiplied);
  Raster result(w, h, image.bands);
  const std::size_t line_size = static_cast<std::size_t>(w) * static_cast<std::size_t>(image.bands);
  const std::size_t x_first_cost = tap_count(columns) * static_cast<std::size_t>(image.height) +
                                   tap_count(rows) * static_cast<std::size_t>(w);
  const std::size_t y_first_cost = tap_count(rows) * static_cast<std::size_t>(image.width) +
                                   tap_count(columns) * static_cast<std::size_t>(h);
  if (x_first_cost <= y_first_cost) {
    Plane middle(w, image.height, image.bands);
    for_row_slices(image.height, threads, [&](int first, int end) {
      for (int y = first; y < end; ++y) {
        horizontal_row(source.row(y), image.bands, columns, middle.row(y));
      }
    });
    for_row_slices(h, threads, [&](int first, int end) {
      std::vector<float> line(line_size + Plane::PADDING);
      for (int y = first; y < end; ++y) {
        vertical_row(middle, rows[static_cast<std::size_t>(y)], line.data());
        store_row(line.data(), premultiplied, result, y);
      }
    });
  } else {
    Plane middle(image.width, h, image.bands);
    for_row_slices(h, threads, [&](int first, int end) {
      for (int y = first; y < end; ++y) {
        vertical_row(source, rows[static_cast<std::size_t>(y)], middle.row(y));
      }
    });
    for_row_slices(h, threads, [&](int first, int end) {
      std::vector<float> line(line_size + Plane::PADDING);
      for (int y = first; y < end; ++y) {
        horizontal_row(middle.row(y), image.bands, columns, line.data());
        store_row(line.data(), premultiplied, result, y);
      }
    });
  }
  return result;
}

// Slices for an image of `pixels` output pixels: one for small images, where starting threads
// costs more than it saves; otherwise as many as `threads` asks, or up to four spare cores.
int slices_for(std::size_t pixels, int threads) {
  if (threads > 0) {
    return threads;
  }
  if (pixels < 256 * 1024) {
    return 1;
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u));
}

}  // namespace

Raster resize_exact(const Raster& image, int w, int h, int threads) {
  if (w <= 0 || h <= 0 || image.width <= 0 || image.height <= 0) {
    throw std::invalid_argument("cannot resize to or from an empty image");
  }
  if (image.width == w && image.height == h) {
    return image;
  }
  const std::vector<Taps> columns = lanczos_taps(image.width, w);
  const bool same_axes = image.width == image.height && w == h;
  return separable(image, w, h, columns, same_axes ? columns : lanczos_taps(image.height, h),
                   slices_for(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), threads));
}

Raster gaussian_blur(const Raster& image, double sigma, int threads) {
  if (sigma <= 0.0 || image.width == 0 || image.height == 0) {
    return image;
  }
  const double reach = std::ceil(4.0 * sigma) + 1.0;
  const auto gaussian = [sigma](double x) { return std::exp(-x * x / (2.0 * sigma * sigma)); };
  // Blurring keeps the size: both axes map each pixel onto itself.
  return separable(
      image, image.width, image.height, taps_for(image.width, image.width, 1.0, reach, gaussian),
      taps_for(image.height, image.height, 1.0, reach, gaussian),
      slices_for(image.pixels.size() / static_cast<std::size_t>(image.bands), threads));
}

}  // namespace reelnest::imaging
