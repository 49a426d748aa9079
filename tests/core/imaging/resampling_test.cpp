/*
 * Checks resize_exact, resize_rows and gaussian_blur in two ways. The first tests state properties
 * that hold whatever the exact filter weights are: flat images stay flat, detail is averaged,
 * hidden colours stay hidden. The later ones send seeded noise through the code and compare whole
 * images, with fixed hashes or with another run. A single-threaded run is the reference for
 * slices, for rows handed over and for covered boxes, so a change that moves even one pixel by one
 * level shows up here.
 */
#include "core/imaging/resampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

#include "support/imaging_test_support.h"

namespace reelnest::imaging {
namespace {

using test_support::fnv1a;
using test_support::solid;

// With an even side, half the pixels are 255 and half 0, so the mean is 127.5.
Raster checkerboard(int side) {
  Raster image(side, side, 1);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      *image.at(x, y) = (x + y) % 2 == 0 ? 255 : 0;
    }
  }
  return image;
}

TEST(Resampling, UniformImagesStayUniformAtEveryChannelCountAndSize) {
  struct Case {
    int bands;
    int w;
    int h;
  };
  // The sizes shrink, enlarge and do both at once: 123 x 181 to 7 x 513 narrows the image while
  // making it taller. With two or four channels the alpha is 77 as well, so the colours must come
  // back from premultiplication without a rounding loss.
  for (const Case c : {Case{1, 16, 16}, Case{2, 400, 400}, Case{3, 2000, 1500}, Case{4, 220, 330},
                       Case{4, 80, 80}, Case{3, 7, 513}}) {
    Raster image(123, 181, c.bands, 0);
    std::fill(image.pixels.begin(), image.pixels.end(), std::uint8_t{77});
    const Raster resized = resize_exact(image, c.w, c.h);
    ASSERT_EQ(resized.width, c.w);
    ASSERT_EQ(resized.height, c.h);
    ASSERT_EQ(resized.bands, c.bands);
    EXPECT_TRUE(std::all_of(resized.pixels.begin(), resized.pixels.end(),
                            [](std::uint8_t v) { return v == 77; }))
        << c.bands << " channels to " << c.w << " x " << c.h;
  }
}

TEST(Resampling, ShrinkingAveragesDetailInsteadOfSkippingIt) {
  // Each output pixel stands for a 16 x 16 block, half white and half black, so it must come out
  // near 127.5. Picking single source pixels would give 0 or 255.
  const Raster small = resize_exact(checkerboard(256), 16, 16);
  for (const std::uint8_t v : small.pixels) {
    EXPECT_NEAR(v, 128, 3);
  }
}

TEST(Resampling, TransparentPixelsDoNotBleedTheirColour) {
  // Left half opaque red, right half fully transparent green.
  Raster image(64, 64, 4, 0);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* p = image.at(x, y);
      p[0] = x < 32 ? 255 : 0;
      p[1] = x < 32 ? 0 : 255;
      p[3] = x < 32 ? 255 : 0;
    }
  }
  // The colour edge at source column 32 lands at 32 * 37 / 64 = 18.5, inside output column 18, so
  // that column has to mix opaque and transparent pixels.
  const Raster resized = resize_exact(image, 37, 50);
  int edge_pixels = 0;
  for (int y = 0; y < resized.height; ++y) {
    for (int x = 0; x < resized.width; ++x) {
      const Rgba p = resized.rgba(x, y);
      // A fully transparent pixel shows no colour, so its colour values are left unchecked.
      if (p.a > 0) {
        EXPECT_LE(p.g, 1) << x << "," << y;
        EXPECT_GE(p.r, 250) << x << "," << y;
      }
      edge_pixels += p.a > 0 && p.a < 255 ? 1 : 0;
    }
  }
  // Without partly transparent pixels the colour checks above would pass without having met a
  // blended edge.
  EXPECT_GT(edge_pixels, 0);
  EXPECT_EQ(resized.rgba(0, 0).a, 255);
  EXPECT_EQ(resized.rgba(36, 49).a, 0);
}

TEST(Resampling, EnlargingKeepsAGradientInOrderAndItsEnds) {
  Raster ramp(50, 1, 1);
  for (int x = 0; x < 50; ++x) {
    *ramp.at(x, 0) = static_cast<std::uint8_t>(x * 5);
  }
  // The ramp runs from 0 to 49 * 5 = 245 in a single row, so the middle one of the three output
  // rows can only come from that row.
  const Raster large = resize_exact(ramp, 200, 3);
  EXPECT_LE(*large.at(0, 1), 2);
  EXPECT_GE(*large.at(199, 1), 243);
  // One source pixel widens to four columns; the order is checked from about that distance inside
  // either end.
  for (int x = 4; x < 196; ++x) {
    EXPECT_LE(*large.at(x - 1, 1), *large.at(x, 1)) << x;
  }
}

TEST(Resampling, BlurSpreadsAPointSymmetricallyAndKeepsItsWeight) {
  // An odd side gives an exact centre: column x mirrors to 40 - x, and 20 to itself.
  Raster point(41, 41, 1, 0);
  *point.at(20, 20) = 255;
  const Raster blurred = gaussian_blur(point, 3.0);
  EXPECT_LT(*blurred.at(20, 20), 255);
  int total = 0;
  for (int y = 0; y < 41; ++y) {
    for (int x = 0; x < 41; ++x) {
      total += *blurred.at(x, y);
      EXPECT_EQ(*blurred.at(x, y), *blurred.at(40 - x, y));
      // Left-right symmetry and symmetry about the diagonal together also give top-bottom
      // symmetry.
      EXPECT_EQ(*blurred.at(x, y), *blurred.at(y, x));
    }
  }
  EXPECT_NEAR(total, 255, 40);  // each pixel rounds on its own
  // One deviation from the centre. A Gaussian of sigma 3 peaks at about 255 / (2 * pi * 9) = 4.5
  // here and falls to about 2.7, which still rounds above zero.
  EXPECT_GT(*blurred.at(23, 20), 0);
  // Row 6 is 14 rows from the centre, and four deviations are 12.
  EXPECT_EQ(*blurred.at(20, 6), 0);  // beyond the cut at four deviations (and rounding)
  // The pixel is a corner, where much of the blur reaches past the image; a flat colour must not
  // darken there.
  EXPECT_EQ(gaussian_blur(solid(30, 20, Rgb{9, 99, 199}), 2.0).rgb(0, 19), (Rgb{9, 99, 199}));
}

// Noise with some alpha fully transparent, some opaque and some between, so every path of the
// premultiplication is taken.
Raster noise(int w, int h, int bands, std::uint32_t seed) {
  Raster image(w, h, bands);
  std::uint32_t state = seed;
  for (std::uint8_t& v : image.pixels) {
    // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same noise on every platform.
    state = state * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    v = static_cast<std::uint8_t>(state >> 24);
  }
  if (bands == 2 || bands == 4) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        std::uint8_t& alpha = image.at(x, y)[bands - 1];
        // Columns 0, 3, 6 become transparent, 1, 4, 7 opaque, and 2, 5, 8 keep their noise.
        alpha = x % 3 == 0 ? 0 : (x % 3 == 1 ? 255 : alpha);
      }
    }
  }
  return image;
}

// The pixels of each resize and blur, fixed: a faster implementation must give these exactly.
TEST(Resampling, GivesTheSamePixelsAsEver) {
  struct Case {
    int bands;
    int in_w, in_h, out_w, out_h;  // out_w 0: a blur with sigma out_h / 10
    std::uint64_t hash;
  };
  for (const Case c : {
           Case{1, 37, 23, 120, 70, 0x7babee8529298d70ull},
           Case{2, 64, 40, 19, 33, 0x41b49dac586bcee5ull},
           Case{3, 500, 325, 2000, 1500, 0xb84057dc67f63f69ull},
           Case{3, 650, 975, 220, 330, 0xc80fe4be7872c518ull},
           Case{4, 185, 278, 80, 80, 0xb0962ceaa3f1514eull},
           Case{4, 97, 61, 301, 17, 0xeb39f3d97d7591deull},
           Case{3, 256, 256, 256, 256, 0xb5d89576e35e5879ull},
           Case{3, 120, 90, 0, 30, 0x3065c7887ed57ff0ull},
           Case{4, 64, 48, 0, 125, 0x6f081167ebafbab4ull},
           Case{1, 33, 77, 0, 8, 0xe8dbe9139f422eb5ull},
       }) {
    // The hashes hold for this seed and for noise() as it stands; changing either changes the
    // sources and with them the expected values.
    const Raster source =
        noise(c.in_w, c.in_h, c.bands, static_cast<std::uint32_t>(c.in_w * 31 + c.bands));
    // For blurs, out_h 30 means a sigma of 3.0, 125 one of 12.5 and 8 one of 0.8.
    const Raster result = c.out_w == 0 ? gaussian_blur(source, c.out_h / 10.0)
                                       : resize_exact(source, c.out_w, c.out_h);
    EXPECT_EQ(fnv1a(result), c.hash) << c.bands << " bands " << c.in_w << " x " << c.in_h << " to "
                                     << c.out_w << " x " << c.out_h;
  }
}

// Slices of rows start anywhere, also inside a group of rows filtered together; each slice
// gives the rows a single pass would.
TEST(Resampling, TheSlicesOfRowsGiveThePixelsOfOnePass) {
  struct Case {
    int bands;
    int in_w, in_h, out_w, out_h;  // out_w 0: a blur with sigma out_h / 10
  };
  // The heights 79 and 133 divide by none of 2, 3 and 5, so those slices cannot all be equally
  // high.
  for (const Case c :
       {Case{3, 97, 61, 301, 170}, Case{3, 532, 782, 400, 400}, Case{4, 185, 278, 81, 79},
        Case{1, 300, 40, 90, 133}, Case{4, 120, 90, 0, 30}}) {
    const Raster source =
        noise(c.in_w, c.in_h, c.bands, static_cast<std::uint32_t>(c.in_h * 7 + c.bands));
    const auto run = [&](int threads) {
      return c.out_w == 0 ? gaussian_blur(source, c.out_h / 10.0, threads)
                          : resize_exact(source, c.out_w, c.out_h, threads);
    };
    const Raster one = run(1);
    for (const int threads : {2, 3, 5}) {
      EXPECT_EQ(run(threads).pixels, one.pixels)
          << c.bands << " bands " << c.in_w << " x " << c.in_h << " in " << threads << " slices";
    }
  }
}

// Rows handed over as they are made are resize_exact's rows, each once, also in slices on
// several threads and for a size that is not changed.
TEST(Resampling, RowsHandedOverAreTheRowsOfTheResizedImage) {
  struct Case {
    int bands;
    int in_w, in_h, out_w, out_h;
  };
  for (const Case c : {Case{3, 500, 325, 2000, 1500}, Case{4, 185, 278, 81, 79},
                       Case{1, 300, 40, 90, 133}, Case{3, 64, 48, 64, 48}}) {
    const Raster source =
        noise(c.in_w, c.in_h, c.bands, static_cast<std::uint32_t>(c.in_w * 3 + c.bands));
    const Raster expected = resize_exact(source, c.out_w, c.out_h, 1);
    for (const int threads : {1, 3}) {
      Raster got(c.out_w, c.out_h, c.bands, 0);
      // Rows may arrive from several threads, so the counters are atomic. The copies into the
      // image need no lock, as each row has its own bytes.
      std::vector<std::atomic<int>> deliveries(static_cast<std::size_t>(c.out_h));
      const std::size_t row_bytes = static_cast<std::size_t>(c.out_w * c.bands);
      resize_rows(
          source, c.out_w, c.out_h,
          [&](int y, const std::uint8_t* row) {
            ++deliveries[static_cast<std::size_t>(y)];
            std::copy(row, row + row_bytes, got.at(0, y));
          },
          threads);
      EXPECT_EQ(got.pixels, expected.pixels)
          << c.bands << " bands " << c.in_w << " x " << c.in_h << " in " << threads << " slices";
      // A row delivered twice with the same pixels would pass the comparison above; only the count
      // reveals it.
      EXPECT_TRUE(std::all_of(deliveries.begin(), deliveries.end(),
                              [](const std::atomic<int>& n) { return n == 1; }));
    }
  }
}

// A box the caller covers may be left unmade; every pixel around it is resize_exact's.
TEST(Resampling, RowsAroundACoveredBoxAreTheResizedImages) {
  const Raster source = noise(500, 325, 3, 11);
  const Raster expected = resize_exact(source, 2000, 1500, 1);
  const CoveredBox covered{1320, 50, 1931, 1025};
  Raster got(2000, 1500, 3, 0);
  resize_rows(
      source, 2000, 1500,
      [&](int y, const std::uint8_t* row) { std::copy(row, row + 2000 * 3, got.at(0, y)); }, 1,
      covered);
  // Differences are counted, so that a fault gives one failure and not up to three million.
  long outside_differences = 0;
  for (int y = 0; y < 1500; ++y) {
    for (int x = 0; x < 2000; ++x) {
      // x1 and y1 lie outside the box: column 1931 and row 1025 must already be right.
      const bool inside = x >= covered.x0 && x < covered.x1 && y >= covered.y0 && y < covered.y1;
      if (!inside && got.rgb(x, y) != expected.rgb(x, y)) {
        ++outside_differences;
      }
    }
  }
  EXPECT_EQ(outside_differences, 0);
}

}  // namespace
}  // namespace reelnest::imaging
