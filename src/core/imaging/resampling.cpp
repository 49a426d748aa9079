#include "core/imaging/resampling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

#include "core/platform/platform.h"

#if defined(__linux__)
#endif

// Four floats at a time where the processor has SSE2 (every x86-64). Each lane does exactly the
// multiplications and additions of the plain loops, in the same order and without fused
// multiply-add, so both give the same pixels. Several outputs are summed side by side only to
// keep the processor busy while each sum waits for its previous addition.
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define REELNEST_RESAMPLE_SSE2 1
#endif

#if defined(REELNEST_RESAMPLE_SSE2) && defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define REELNEST_RESAMPLE_AVX2 1
#endif

namespace reelnest::imaging {
namespace {

// Every output coordinate's weights over the source run first, first + 1, ...; they sum to 1.
// Taps beyond the image's edge are folded onto the edge pixel, which extends the edge. Each
// output's weights take `stride` places: those past its own `count` are zero. A zero weight adds
// exactly nothing to a sum (the values it meets are finite), so a filter may run a group of
// outputs over `stride` taps together and still give each the sum of its own taps.
struct TapTable {
  int stride = 0;
  std::vector<int> first;
  std::vector<int> count;
  std::vector<float> weights;

  std::size_t size() const { return first.size(); }
  const float* weights_of(std::size_t o) const {
    return weights.data() + o * static_cast<std::size_t>(stride);
  }
  std::size_t tap_count() const {
    std::size_t total = 0;
    for (const int n : count) {
      total += static_cast<std::size_t>(n);
    }
    return total;
  }
  // The most source rows or columns one output reads.
  int widest() const { return count.empty() ? 0 : *std::max_element(count.begin(), count.end()); }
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
TapTable taps_for(int in, int out, double stretch, double support, Kernel kernel) {
  const double scale = static_cast<double>(in) / out;
  TapTable table;
  table.first.resize(static_cast<std::size_t>(out));
  table.count.resize(static_cast<std::size_t>(out));
  std::vector<std::vector<double>> all(static_cast<std::size_t>(out));
  for (int o = 0; o < out; ++o) {
    const auto index = static_cast<std::size_t>(o);
    const double centre = (o + 0.5) * scale - 0.5;
    const int first = static_cast<int>(std::floor(centre - support)) + 1;
    const int last = static_cast<int>(std::ceil(centre + support)) - 1;
    const int begin = std::clamp(first, 0, in - 1);
    const int end = std::clamp(last, 0, in - 1);
    std::vector<double>& weights = all[index];
    weights.assign(static_cast<std::size_t>(end - begin + 1), 0.0);
    double sum = 0;
    for (int i = first; i <= last; ++i) {
      const double w = kernel((i - centre) / stretch);
      weights[static_cast<std::size_t>(std::clamp(i, begin, end) - begin)] += w;
      sum += w;
    }
    for (double& w : weights) {
      w /= sum;
    }
    table.first[index] = begin;
    table.count[index] = end - begin + 1;
  }
  table.stride = table.widest();
  table.weights.assign(static_cast<std::size_t>(out) * static_cast<std::size_t>(table.stride),
                       0.0f);
  for (std::size_t o = 0; o < all.size(); ++o) {
    float* target = table.weights.data() + o * static_cast<std::size_t>(table.stride);
    for (std::size_t k = 0; k < all[o].size(); ++k) {
      target[k] = static_cast<float>(all[o][k]);
    }
  }
  return table;
}

TapTable lanczos_taps(int in, int out) {
  const double stretch = std::max(1.0, static_cast<double>(in) / out);
  return taps_for(in, out, stretch, 3.0 * stretch, lanczos3);
}

TapTable gaussian_taps(int size, double sigma) {
  const double reach = std::ceil(4.0 * sigma) + 1.0;
  const auto gaussian = [sigma](double x) { return std::exp(-x * x / (2.0 * sigma * sigma)); };
  // Blurring keeps the size: the axis maps each pixel onto itself.
  return taps_for(size, size, 1.0, reach, gaussian);
}

// The weights depend only on the sizes (and a blur's deviation), and the same few come back
// for every title: posters of one size shrunk to thumbnails, the background's blow-up, the
// icon's sizes. So the tables made last are kept for the process and shared by every thread;
// a table is the same whether it was kept or made anew. Past a bound the kept ones are let go.
class KeptTapTables {
 public:
  template <typename Make>
  std::shared_ptr<const TapTable> get(int kind, int in, int out, double parameter, Make make) {
    const Key key{kind, in, out, parameter};
    {
      const std::lock_guard lock(mutex_);
      if (const auto found = tables_.find(key); found != tables_.end()) {
        return found->second;
      }
    }
    auto table = std::make_shared<const TapTable>(make());
    const std::size_t bytes = table->weights.size() * sizeof(float);
    const std::lock_guard lock(mutex_);
    if (tables_.size() >= MOST_TABLES || bytes_ + bytes > MOST_BYTES) {
      tables_.clear();
      bytes_ = 0;
    }
    if (tables_.emplace(key, table).second) {
      bytes_ += bytes;
    }
    return table;
  }

 private:
  using Key = std::tuple<int, int, int, double>;
  static constexpr std::size_t MOST_TABLES = 64;
  static constexpr std::size_t MOST_BYTES = 8 * 1024 * 1024;

  std::mutex mutex_;
  std::map<Key, std::shared_ptr<const TapTable>> tables_;
  std::size_t bytes_ = 0;
};

KeptTapTables& kept_tap_tables() {
  static KeptTapTables tables;
  return tables;
}

std::shared_ptr<const TapTable> kept_lanczos_taps(int in, int out) {
  return kept_tap_tables().get(0, in, out, 0.0, [&] { return lanczos_taps(in, out); });
}

std::shared_ptr<const TapTable> kept_gaussian_taps(int size, double sigma) {
  return kept_tap_tables().get(1, size, size, sigma, [&] { return gaussian_taps(size, sigma); });
}

#ifdef REELNEST_RESAMPLE_SSE2
// Sixteen bytes as sixteen floats, exactly.
void widen_sixteen(const std::uint8_t* bytes, float* values) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i all = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i low = _mm_unpacklo_epi8(all, zero);
  const __m128i high = _mm_unpackhi_epi8(all, zero);
  _mm_storeu_ps(values, _mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero)));
  _mm_storeu_ps(values + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero)));
  _mm_storeu_ps(values + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero)));
  _mm_storeu_ps(values + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero)));
}

// Lanes 0 to 2 from `colour`, lane 3 from `alpha`.
__m128 colour_and_alpha(__m128 colour, __m128 alpha) {
  const __m128 last = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
  return _mm_or_ps(_mm_andnot_ps(last, colour), _mm_and_ps(last, alpha));
}
#endif

// alpha / 255 for every alpha byte. Division is correctly rounded wherever it is done, so
// these are the quotients a division in the loop would give, without its cost per pixel.
constexpr std::array<float, 256> ALPHA_FRACTIONS = [] {
  std::array<float, 256> fractions{};
  for (std::size_t a = 0; a < fractions.size(); ++a) {
    fractions[a] = static_cast<float>(a) / 255.0f;
  }
  return fractions;
}();

// One row of the image as floats, colour channels premultiplied by alpha when asked.
void load_row(const Raster& image, int y, bool premultiply, float* values) {
  const std::uint8_t* source = image.at(0, y);
  const auto bands = static_cast<std::size_t>(image.bands);
  const std::size_t count = static_cast<std::size_t>(image.width) * bands;
  std::size_t i = 0;
#ifdef REELNEST_RESAMPLE_SSE2
  for (; i + 16 <= count; i += 16) {
    widen_sixteen(source + i, values + i);
  }
#endif
  for (; i < count; ++i) {
    values[i] = source[i];
  }
  if (!premultiply) {
    return;
  }
  std::size_t p = 0;
#ifdef REELNEST_RESAMPLE_SSE2
  // Four channels: each pixel's colours times its alpha / 255, its alpha times 1 (unchanged).
  if (bands == 4) {
    const __m128 one = _mm_set1_ps(1.0f);
    for (; p < count; p += 4) {
      const __m128 pixel = _mm_loadu_ps(values + p);
      const __m128 alpha = _mm_set1_ps(ALPHA_FRACTIONS[source[p + 3]]);
      _mm_storeu_ps(values + p, _mm_mul_ps(pixel, colour_and_alpha(alpha, one)));
    }
  }
#endif
  for (; p < count; p += bands) {
    const float alpha = ALPHA_FRACTIONS[source[p + bands - 1]];
    for (std::size_t c = 0; c + 1 < bands; ++c) {
      values[p + c] *= alpha;
    }
  }
}

// Through a 32-bit integer, which the compiler turns into vector conversions.
std::uint8_t to_byte(float value) {
  return static_cast<std::uint8_t>(
      static_cast<std::int32_t>(std::min(std::max(value, 0.0f), 255.0f) + 0.5f));
}

#if defined(REELNEST_RESAMPLE_AVX2)
bool has_avx2() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported;
}
#endif

#if defined(REELNEST_RESAMPLE_AVX2)
// to_byte on thirty-two values at a time, as the SSE2 loop below: the same clamp, +0.5 and
// truncation. The packs work within each half of the register; the permutation puts the four
// bytes groups back in order.
__attribute__((target("avx2"))) __m256i rounded_eight(const float* values) {
  const __m256 clamped = _mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(values), _mm256_setzero_ps()),
                                       _mm256_set1_ps(255.0f));
  return _mm256_cvttps_epi32(_mm256_add_ps(clamped, _mm256_set1_ps(0.5f)));
}

__attribute__((target("avx2"))) std::size_t store_plain_avx2(const float* values, std::size_t count,
                                                             std::uint8_t* target) {
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i a = _mm256_packs_epi32(rounded_eight(values + i), rounded_eight(values + i + 8));
    const __m256i b =
        _mm256_packs_epi32(rounded_eight(values + i + 16), rounded_eight(values + i + 24));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i),
                        _mm256_permutevar8x32_epi32(_mm256_packus_epi16(a, b), order));
  }
  return i;
}
#endif

// Stores one float row of `count` values as bytes, undoing any premultiplication.
void store_row(const float* values, bool premultiplied, std::size_t bands, std::size_t count,
               std::uint8_t* target) {
  if (!premultiplied) {
    std::size_t i = 0;
#if defined(REELNEST_RESAMPLE_AVX2)
    if (has_avx2()) {
      i = store_plain_avx2(values, count, target);
    }
#endif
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
  std::size_t p = 0;
#ifdef REELNEST_RESAMPLE_SSE2
  // Four channels, four pixels at a time: the colours as to_byte(value × 255 / alpha), zero
  // where the stored alpha is, and the alpha as to_byte(alpha), lane for lane as below.
  if (bands == 4) {
    const __m128 low = _mm_setzero_ps();
    const __m128 high = _mm_set1_ps(255.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const auto rounded = [&](__m128 v) {
      return _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(_mm_max_ps(v, low), high), half));
    };
    const auto pixel = [&](const float* v) {
      const __m128 value = _mm_loadu_ps(v);
      const __m128 alpha = _mm_shuffle_ps(value, value, _MM_SHUFFLE(3, 3, 3, 3));
      const __m128i stored_alpha = rounded(alpha);
      const __m128i colour = _mm_andnot_si128(_mm_cmpeq_epi32(stored_alpha, _mm_setzero_si128()),
                                              rounded(_mm_div_ps(_mm_mul_ps(value, high), alpha)));
      return _mm_castps_si128(
          colour_and_alpha(_mm_castsi128_ps(colour), _mm_castsi128_ps(stored_alpha)));
    };
    for (; p + 16 <= count; p += 16) {
      const __m128i a = _mm_packs_epi32(pixel(values + p), pixel(values + p + 4));
      const __m128i b = _mm_packs_epi32(pixel(values + p + 8), pixel(values + p + 12));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(target + p), _mm_packus_epi16(a, b));
    }
  }
#endif
  for (; p < count; p += bands) {
    const float alpha = values[p + bands - 1];
    const std::uint8_t stored_alpha = to_byte(alpha);
    for (std::size_t c = 0; c + 1 < bands; ++c) {
      target[p + c] = stored_alpha == 0 ? 0 : to_byte(values[p + c] * 255.0f / alpha);
    }
    target[p + bands - 1] = stored_alpha;
  }
}

constexpr int EIGHT_ROWS = 8;

#if defined(REELNEST_RESAMPLE_AVX2)
// Eight rows side by side, eight values of each at a time: an 8 x 8 transpose in registers.
// Only moves values, so the floats are the same as copied one by one. Returns how many values
// of each row it wrote.
__attribute__((target("avx2"))) std::size_t interleave_eight_avx2(
    const std::array<const float*, EIGHT_ROWS>& rows, std::size_t count, float* out) {
  std::size_t i = 0;
  for (; i + EIGHT_ROWS <= count; i += EIGHT_ROWS) {
    __m256 r[EIGHT_ROWS];
    for (std::size_t j = 0; j < EIGHT_ROWS; ++j) {
      r[j] = _mm256_loadu_ps(rows[j] + i);
    }
    // Pairs of rows, then quads, then the halves: value v of row j ends in lane j of vector v.
    const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]);
    const __m256 t1 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]);
    const __m256 t3 = _mm256_unpackhi_ps(r[2], r[3]);
    const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]);
    const __m256 t5 = _mm256_unpackhi_ps(r[4], r[5]);
    const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]);
    const __m256 t7 = _mm256_unpackhi_ps(r[6], r[7]);
    const __m256 q0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 q1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 q2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 q3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 q4 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 q5 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 q6 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 q7 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(3, 2, 3, 2));
    float* o = out + i * EIGHT_ROWS;
    _mm256_storeu_ps(o, _mm256_permute2f128_ps(q0, q4, 0x20));
    _mm256_storeu_ps(o + 8, _mm256_permute2f128_ps(q1, q5, 0x20));
    _mm256_storeu_ps(o + 16, _mm256_permute2f128_ps(q2, q6, 0x20));
    _mm256_storeu_ps(o + 24, _mm256_permute2f128_ps(q3, q7, 0x20));
    _mm256_storeu_ps(o + 32, _mm256_permute2f128_ps(q0, q4, 0x31));
    _mm256_storeu_ps(o + 40, _mm256_permute2f128_ps(q1, q5, 0x31));
    _mm256_storeu_ps(o + 48, _mm256_permute2f128_ps(q2, q6, 0x31));
    _mm256_storeu_ps(o + 56, _mm256_permute2f128_ps(q3, q7, 0x31));
  }
  return i;
}
#endif

// Eight rows of floats side by side, so that one vector holds the same value of all eight:
// value i of row j at i * 8 + j. Columns past the rows' end are zero.
class EightRows {
 public:
  EightRows(int columns, int bands)
      : bands_(bands),
        values_(static_cast<std::size_t>(columns) * static_cast<std::size_t>(bands) * EIGHT_ROWS,
                0.0f) {}

  // The first `count` values of eight rows. Lanes of rows that are not wanted may be given any
  // finite values: their sums are dropped.
  void set_rows(const std::array<const float*, EIGHT_ROWS>& rows, std::size_t count) {
    std::size_t done = 0;
#if defined(REELNEST_RESAMPLE_AVX2)
    if (has_avx2()) {
      done = interleave_eight_avx2(rows, count, values_.data());
    }
#endif
    for (std::size_t i = done; i < count; ++i) {
      for (std::size_t j = 0; j < EIGHT_ROWS; ++j) {
        values_[i * EIGHT_ROWS + j] = rows[j][i];
      }
    }
  }
  int bands() const {
    return bands_;
  }
  const float* at(std::size_t value) const {
    return values_.data() + value * EIGHT_ROWS;
  }

 private:
  int bands_;
  std::vector<float> values_;
};

// The horizontal pass of eight rows at once: each lane is one row and sums exactly what the
// one-row filters sum for it, in the same order. `G` outputs side by side give the processor
// at least four independent sums. Rows without a target (past the image) are dropped.
template <std::size_t B, std::size_t G>
void eight_rows_plain(const EightRows& block, const TapTable& columns,
                      const std::array<float*, EIGHT_ROWS>& targets) {
  const auto stride = static_cast<std::size_t>(columns.stride);
  for (std::size_t o = 0; o < columns.size(); ++o) {
    float sums[B][EIGHT_ROWS] = {};
    const float* w = columns.weights_of(o);
    const float* s = block.at(static_cast<std::size_t>(columns.first[o]) * B);
    for (std::size_t k = 0; k < stride; ++k) {
      for (std::size_t c = 0; c < B; ++c) {
        for (std::size_t j = 0; j < EIGHT_ROWS; ++j) {
          sums[c][j] += w[k] * s[(k * B + c) * EIGHT_ROWS + j];
        }
      }
    }
    for (std::size_t j = 0; j < EIGHT_ROWS; ++j) {
      if (targets[j] != nullptr) {
        for (std::size_t c = 0; c < B; ++c) {
          targets[j][o * B + c] = sums[c][j];
        }
      }
    }
  }
}

#if defined(REELNEST_RESAMPLE_AVX2)
// Outputs o to o + G - 1 of the eight rows.
template <std::size_t B, std::size_t G>
__attribute__((target("avx2"))) void eight_rows_group_avx2(
    const EightRows& block, const TapTable& columns, const std::array<float*, EIGHT_ROWS>& targets,
    std::size_t o) {
  const auto stride = static_cast<std::size_t>(columns.stride);
  __m256 sums[G][B];
  const float* w[G];
  const float* s[G];
  for (std::size_t g = 0; g < G; ++g) {
    for (std::size_t c = 0; c < B; ++c) {
      sums[g][c] = _mm256_setzero_ps();
    }
    w[g] = columns.weights_of(o + g);
    s[g] = block.at(static_cast<std::size_t>(columns.first[o + g]) * B);
  }
  for (std::size_t k = 0; k < stride; ++k) {
    for (std::size_t g = 0; g < G; ++g) {
      const __m256 weight = _mm256_set1_ps(w[g][k]);
      for (std::size_t c = 0; c < B; ++c) {
        sums[g][c] = _mm256_add_ps(
            sums[g][c], _mm256_mul_ps(weight, _mm256_loadu_ps(s[g] + (k * B + c) * EIGHT_ROWS)));
      }
    }
  }
  alignas(32) float lanes[G][B][EIGHT_ROWS];
  for (std::size_t g = 0; g < G; ++g) {
    for (std::size_t c = 0; c < B; ++c) {
      _mm256_store_ps(lanes[g][c], sums[g][c]);
    }
  }
  for (std::size_t j = 0; j < EIGHT_ROWS; ++j) {
    if (targets[j] != nullptr) {
      float* t = targets[j] + o * B;
      for (std::size_t g = 0; g < G; ++g) {
        for (std::size_t c = 0; c < B; ++c) {
          t[g * B + c] = lanes[g][c][j];
        }
      }
    }
  }
}

template <std::size_t B, std::size_t G>
__attribute__((target("avx2"))) void eight_rows_avx2(
    const EightRows& block, const TapTable& columns,
    const std::array<float*, EIGHT_ROWS>& targets) {
  const std::size_t n = columns.size();
  std::size_t o = 0;
  for (; o + G <= n; o += G) {
    eight_rows_group_avx2<B, G>(block, columns, targets, o);
  }
  for (; o < n; ++o) {
    eight_rows_group_avx2<B, 1>(block, columns, targets, o);
  }
}
#endif

template <std::size_t B, std::size_t G>
void eight_rows_of(const EightRows& block, const TapTable& columns,
                   const std::array<float*, EIGHT_ROWS>& targets) {
#if defined(REELNEST_RESAMPLE_AVX2)
  if (has_avx2()) {
    return eight_rows_avx2<B, G>(block, columns, targets);
  }
#endif
  eight_rows_plain<B, G>(block, columns, targets);
}

void horizontal_rows_of_eight(const EightRows& block, const TapTable& columns,
                              const std::array<float*, EIGHT_ROWS>& targets) {
  switch (block.bands()) {
    case 1:
      return eight_rows_of<1, 4>(block, columns, targets);
    case 2:
      return eight_rows_of<2, 2>(block, columns, targets);
    case 3:
      return eight_rows_of<3, 2>(block, columns, targets);
    default:
      return eight_rows_of<4, 1>(block, columns, targets);
  }
}

// target[i] = 0 + w0 × s0[i] + w1 × s1[i] + ..., each value's sum kept in a register.
void vertical_span_plain(const float* const* sources, const float* weights, std::size_t taps,
                         std::size_t from, std::size_t to, float* target) {
  for (std::size_t i = from; i < to; ++i) {
    float sum = 0.0f;
    for (std::size_t k = 0; k < taps; ++k) {
      sum += weights[k] * sources[k][i];
    }
    target[i] = sum;
  }
}

#ifdef REELNEST_RESAMPLE_SSE2
std::size_t vertical_span_sse2(const float* const* sources, const float* weights, std::size_t taps,
                               std::size_t from, std::size_t to, float* target) {
  std::size_t i = from;
  for (; i + 16 <= to; i += 16) {
    __m128 a0 = _mm_setzero_ps();
    __m128 a1 = _mm_setzero_ps();
    __m128 a2 = _mm_setzero_ps();
    __m128 a3 = _mm_setzero_ps();
    for (std::size_t k = 0; k < taps; ++k) {
      const __m128 w = _mm_set1_ps(weights[k]);
      const float* s = sources[k] + i;
      a0 = _mm_add_ps(a0, _mm_mul_ps(w, _mm_loadu_ps(s)));
      a1 = _mm_add_ps(a1, _mm_mul_ps(w, _mm_loadu_ps(s + 4)));
      a2 = _mm_add_ps(a2, _mm_mul_ps(w, _mm_loadu_ps(s + 8)));
      a3 = _mm_add_ps(a3, _mm_mul_ps(w, _mm_loadu_ps(s + 12)));
    }
    _mm_storeu_ps(target + i, a0);
    _mm_storeu_ps(target + i + 4, a1);
    _mm_storeu_ps(target + i + 8, a2);
    _mm_storeu_ps(target + i + 12, a3);
  }
  for (; i + 4 <= to; i += 4) {
    __m128 sum = _mm_setzero_ps();
    for (std::size_t k = 0; k < taps; ++k) {
      sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(weights[k]), _mm_loadu_ps(sources[k] + i)));
    }
    _mm_storeu_ps(target + i, sum);
  }
  return i;
}
#endif

#if defined(REELNEST_RESAMPLE_AVX2)
// Eight values at a time on processors that have AVX2 (chosen when the program runs). The
// target names AVX2 alone, not FMA, so multiplications and additions stay separate.
__attribute__((target("avx2"))) std::size_t vertical_span_avx2(const float* const* sources,
                                                               const float* weights,
                                                               std::size_t taps, std::size_t from,
                                                               std::size_t to, float* target) {
  std::size_t i = from;
  for (; i + 32 <= to; i += 32) {
    __m256 a0 = _mm256_setzero_ps();
    __m256 a1 = _mm256_setzero_ps();
    __m256 a2 = _mm256_setzero_ps();
    __m256 a3 = _mm256_setzero_ps();
    for (std::size_t k = 0; k < taps; ++k) {
      const __m256 w = _mm256_set1_ps(weights[k]);
      const float* s = sources[k] + i;
      a0 = _mm256_add_ps(a0, _mm256_mul_ps(w, _mm256_loadu_ps(s)));
      a1 = _mm256_add_ps(a1, _mm256_mul_ps(w, _mm256_loadu_ps(s + 8)));
      a2 = _mm256_add_ps(a2, _mm256_mul_ps(w, _mm256_loadu_ps(s + 16)));
      a3 = _mm256_add_ps(a3, _mm256_mul_ps(w, _mm256_loadu_ps(s + 24)));
    }
    _mm256_storeu_ps(target + i, a0);
    _mm256_storeu_ps(target + i + 8, a1);
    _mm256_storeu_ps(target + i + 16, a2);
    _mm256_storeu_ps(target + i + 24, a3);
  }
  for (; i + 8 <= to; i += 8) {
    __m256 sum = _mm256_setzero_ps();
    for (std::size_t k = 0; k < taps; ++k) {
      sum = _mm256_add_ps(
          sum, _mm256_mul_ps(_mm256_set1_ps(weights[k]), _mm256_loadu_ps(sources[k] + i)));
    }
    _mm256_storeu_ps(target + i, sum);
  }
  return i;
}
#endif

void vertical_span(const float* const* sources, const float* weights, std::size_t taps,
                   std::size_t from, std::size_t to, float* target) {
  std::size_t done = from;
#if defined(REELNEST_RESAMPLE_AVX2)
  done = has_avx2() ? vertical_span_avx2(sources, weights, taps, from, to, target)
                    : vertical_span_sse2(sources, weights, taps, from, to, target);
#elif defined(REELNEST_RESAMPLE_SSE2)
  done = vertical_span_sse2(sources, weights, taps, from, to, target);
#endif
  vertical_span_plain(sources, weights, taps, done, to, target);
}

// Output rows y0 .. y0 + m - 1 of `rows`, from the rows `row_of` gives. They are worked on a
// strip of columns at a time, so that the strips of the rows they read stay in the nearest
// cache while every output row of the group reads them.
constexpr std::size_t STRIP = 256;

// Values [skip_from, skip_to) of every row are left as they are (a box the caller covers).
template <typename RowOf>
void vertical_rows(const TapTable& rows, int y0, int m, std::size_t count, RowOf row_of,
                   std::vector<const float*>& sources, float* const* targets,
                   std::size_t skip_from = 0, std::size_t skip_to = 0) {
  const auto stride = static_cast<std::size_t>(rows.stride);
  sources.resize(static_cast<std::size_t>(m) * stride);
  for (int j = 0; j < m; ++j) {
    const auto o = static_cast<std::size_t>(y0 + j);
    for (int k = 0; k < rows.count[o]; ++k) {
      sources[static_cast<std::size_t>(j) * stride + static_cast<std::size_t>(k)] =
          row_of(rows.first[o] + k);
    }
  }
  for (std::size_t from = 0; from < count; from += STRIP) {
    const std::size_t to = std::min(count, from + STRIP);
    if (from >= skip_from && to <= skip_to) {
      continue;
    }
    for (int j = 0; j < m; ++j) {
      const auto o = static_cast<std::size_t>(y0 + j);
      vertical_span(sources.data() + static_cast<std::size_t>(j) * stride, rows.weights_of(o),
                    static_cast<std::size_t>(rows.count[o]), from, to,
                    targets[static_cast<std::size_t>(j)]);
    }
  }
}

// The most rows that a group of m successive output rows reads.
int rows_read_by_groups(const TapTable& rows, int m) {
  int most = 0;
  const int n = static_cast<int>(rows.size());
  for (int y = 0; y < n; ++y) {
    const int last = std::min(y + m, n) - 1;
    const auto l = static_cast<std::size_t>(last);
    most = std::max(most, rows.first[l] + rows.count[l] - rows.first[static_cast<std::size_t>(y)]);
  }
  return most;
}

// The last few rows of a pass, each made once when first asked for: row r lives in place
// r mod size, so rows asked for in a window that only moves down (as the taps of successive
// outputs do) stay until the window has passed them.
class RowWindow {
 public:
  RowWindow(int rows, std::size_t row_size)
      : stride_(row_size),
        rows_(rows),
        values_(static_cast<std::size_t>(rows) * stride_, 0.0f),
        held_(static_cast<std::size_t>(rows), -1) {}

  bool holds(int r) const { return held_[place(r)] == r; }
  // Where row r is made; it counts as held from then on.
  float* make(int r) {
    held_[place(r)] = r;
    return values_.data() + place(r) * stride_;
  }
  const float* row(int r) const { return values_.data() + place(r) * stride_; }

 private:
  std::size_t place(int r) const { return static_cast<std::size_t>(r % rows_); }

  std::size_t stride_;
  int rows_;
  std::vector<float> values_;
  std::vector<int> held_;
};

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

// Filters along x, then y (or y, then x when that is cheaper), one output row at a time: the
// rows of the first pass that an output row reads are made when first needed and kept only
// while later rows still read them, so no full-size float copy of either image is held.
// `store(y, values, premultiplied, bytes)` receives output row y as floats, once, possibly on
// several threads at once (for different rows); `bytes` is scratch room of the row's thread.
template <typename StoreRow>
void separable(const Raster& image, int w, int h, const TapTable& columns, const TapTable& rows,
               int threads, StoreRow store, const CoveredBox& covered = {}) {
  const bool premultiplied = needs_premultiplying(image);
  const int bands = image.bands;
  const auto band_count = static_cast<std::size_t>(bands);
  const std::size_t in_row = static_cast<std::size_t>(image.width) * band_count;
  const std::size_t out_row = static_cast<std::size_t>(w) * band_count;
  const std::size_t x_first_cost = columns.tap_count() * static_cast<std::size_t>(image.height) +
                                   rows.tap_count() * static_cast<std::size_t>(w);
  const std::size_t y_first_cost = rows.tap_count() * static_cast<std::size_t>(image.width) +
                                   columns.tap_count() * static_cast<std::size_t>(h);
  const bool x_first = x_first_cost <= y_first_cost;
  // The rows a group of output rows reads, and below them room for a block of eight rows of the
  // horizontal pass made at once.
  const int window_rows = rows_read_by_groups(rows, EIGHT_ROWS) + EIGHT_ROWS;
  for_row_slices(h, threads, [&](int first, int end) {
    std::vector<std::uint8_t> bytes;
    std::vector<const float*> sources;
    std::vector<std::vector<float>> lines(EIGHT_ROWS);
    std::array<float*, EIGHT_ROWS> line{};
    for (std::size_t j = 0; j < EIGHT_ROWS; ++j) {
      lines[j].assign(x_first ? out_row : in_row, 0.0f);
      line[j] = lines[j].data();
    }
    // Rows past the image keep what they last held: their sums are dropped.
    std::vector<std::vector<float>> source_rows(EIGHT_ROWS, std::vector<float>(in_row, 0.0f));
    EightRows block(image.width + columns.stride + 2, bands);
    if (x_first) {
      // The horizontal pass of the source rows, eight rows at a time.
      RowWindow window(window_rows, out_row);
      const auto row_of = [&](int r) {
        if (!window.holds(r)) {
          const int top = r - r % EIGHT_ROWS;
          std::array<float*, EIGHT_ROWS> targets{};
          std::array<const float*, EIGHT_ROWS> loaded{};
          for (int j = 0; j < EIGHT_ROWS; ++j) {
            const auto place = static_cast<std::size_t>(j);
            if (top + j < image.height) {
              load_row(image, top + j, premultiplied, source_rows[place].data());
              targets[place] = window.make(top + j);
            }
            loaded[place] = source_rows[place].data();
          }
          block.set_rows(loaded, in_row);
          horizontal_rows_of_eight(block, columns, targets);
        }
        return window.row(r);
      };
      for (int y = first; y < end; y += EIGHT_ROWS) {
        const int m = std::min(EIGHT_ROWS, end - y);
        // Only the vertical pass works in output columns, so only it can leave the box out.
        const bool in_box = y >= covered.y0 && y + m <= covered.y1;
        vertical_rows(rows, y, m, out_row, row_of, sources, line.data(),
                      in_box ? static_cast<std::size_t>(std::max(covered.x0, 0)) * band_count : 0,
                      in_box ? static_cast<std::size_t>(std::max(covered.x1, 0)) * band_count : 0);
        for (int j = 0; j < m; ++j) {
          store(y + j, line[static_cast<std::size_t>(j)], premultiplied, bytes);
        }
      }
    } else {
      // The vertical pass of source rows read as floats, then eight rows at a time along x.
      RowWindow window(window_rows, in_row);
      std::vector<std::vector<float>> out_lines(EIGHT_ROWS);
      const auto row_of = [&](int r) {
        if (!window.holds(r)) {
          load_row(image, r, premultiplied, window.make(r));
        }
        return window.row(r);
      };
      for (int y = first; y < end; y += EIGHT_ROWS) {
        const int m = std::min(EIGHT_ROWS, end - y);
        vertical_rows(rows, y, m, in_row, row_of, sources, line.data());
        std::array<float*, EIGHT_ROWS> targets{};
        std::array<const float*, EIGHT_ROWS> made{};
        for (int j = 0; j < m; ++j) {
          const auto place = static_cast<std::size_t>(j);
          out_lines[place].resize(out_row);
          targets[place] = out_lines[place].data();
        }
        std::copy(line.begin(), line.end(), made.begin());
        block.set_rows(made, in_row);
        horizontal_rows_of_eight(block, columns, targets);
        for (int j = 0; j < m; ++j) {
          store(y + j, targets[static_cast<std::size_t>(j)], premultiplied, bytes);
        }
      }
    }
  });
}

// Output rows stored straight into an image of the output's size.
Raster separable_image(const Raster& image, int w, int h, const TapTable& columns,
                       const TapTable& rows, int threads) {
  Raster result(w, h, image.bands);
  const auto bands = static_cast<std::size_t>(image.bands);
  const std::size_t count = static_cast<std::size_t>(w) * bands;
  separable(image, w, h, columns, rows, threads,
            [&](int y, const float* values, bool premultiplied, std::vector<std::uint8_t>&) {
              store_row(values, premultiplied, bands, count, result.at(0, y));
            });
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
  const unsigned cores = platform::usable_cores();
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
  const auto columns = kept_lanczos_taps(image.width, w);
  const auto rows = kept_lanczos_taps(image.height, h);
  return separable_image(
      image, w, h, *columns, *rows,
      slices_for(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), threads));
}

void resize_rows(const Raster& image, int w, int h, const ResizedRowSink& sink, int threads,
                 const CoveredBox& covered) {
  if (w <= 0 || h <= 0 || image.width <= 0 || image.height <= 0) {
    throw std::invalid_argument("cannot resize to or from an empty image");
  }
  const auto bands = static_cast<std::size_t>(image.bands);
  const std::size_t count = static_cast<std::size_t>(w) * bands;
  if (image.width == w && image.height == h) {
    for (int y = 0; y < h; ++y) {
      sink(y, image.at(0, y));
    }
    return;
  }
  const auto columns = kept_lanczos_taps(image.width, w);
  const auto rows = kept_lanczos_taps(image.height, h);
  // Each row is stored in its thread's scratch room, which stays in the nearest cache for the
  // sink to read.
  separable(
      image, w, h, *columns, *rows,
      slices_for(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), threads),
      [&](int y, const float* values, bool premultiplied, std::vector<std::uint8_t>& bytes) {
        bytes.resize(count);
        store_row(values, premultiplied, bands, count, bytes.data());
        sink(y, bytes.data());
      },
      covered);
}

Raster gaussian_blur(const Raster& image, double sigma, int threads) {
  if (sigma <= 0.0 || image.width == 0 || image.height == 0) {
    return image;
  }
  const auto columns = kept_gaussian_taps(image.width, sigma);
  const auto rows = kept_gaussian_taps(image.height, sigma);
  return separable_image(
      image, image.width, image.height, *columns, *rows,
      slices_for(image.pixels.size() / static_cast<std::size_t>(image.bands), threads));
}

}  // namespace reelnest::imaging
