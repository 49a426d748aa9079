// What a picture may cost to decode: its time, its scans and its memory, and the reduced sizes
// the callers ask for.
#include <gtest/gtest.h>
// webp/encode.h writes the large WebP the scaler is tried on.
#include <webp/encode.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/imaging/image_codec.h"
#include "support/fake_http_server.h"
#include "support/hostile_images.h"
#include "support/imaging_test_support.h"

namespace reelnest::imaging {
namespace {

using namespace std::chrono_literals;
using test_support::solid_jpeg;

std::string decode_error_of(std::string_view bytes, const DecodeOptions& options = {}) {
  try {
    decode_image(bytes, options);
  } catch (const ImageDecodeError& error) {
    return error.what();
  }
  return "decoded";
}

// Four quadrants in their own colours, so that a reduced picture shows where each went.
Raster quadrants(int w, int h) {
  Raster image(w, h, 3);
  const Rgb colours[] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {220, 220, 40}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgb c = colours[(y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1)];
      std::uint8_t* p = image.at(x, y);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
  return image;
}

void expect_quadrants(const Raster& image, int tolerance, const std::string& name) {
  const Rgb colours[] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {220, 220, 40}};
  for (int i = 0; i < 4; ++i) {
    const int x = image.width / 4 + (i % 2) * image.width / 2;
    const int y = image.height / 4 + (i / 2) * image.height / 2;
    const Rgb got = image.rgb(x, y);
    EXPECT_NEAR(got.r, colours[i].r, tolerance) << name << " " << i;
    EXPECT_NEAR(got.g, colours[i].g, tolerance) << name << " " << i;
    EXPECT_NEAR(got.b, colours[i].b, tolerance) << name << " " << i;
  }
}

std::string webp_of(const Raster& rgb) {
  std::uint8_t* out = nullptr;
  const std::size_t size =
      WebPEncodeRGB(rgb.pixels.data(), rgb.width, rgb.height, rgb.width * 3, 60, &out);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  WebPFree(out);
  return bytes;
}

TEST(DecodeBounds, AJpegRepeatingAScanEndsAtTheScanLimit) {
  const std::string bomb = test_support::repeated_scan_jpeg(64, 64, 5000);
  EXPECT_EQ(decode_error_of(bomb), "cannot identify image file: a JPEG of more than 100 scans");
  // The same picture with its scans as libjpeg writes them (ten) decodes.
  const Raster fine = decode_image(test_support::repeated_scan_jpeg(64, 64, 0));
  EXPECT_EQ(fine.width, 64);
  EXPECT_NEAR(fine.rgb(10, 10).r, 90, 2);
}

TEST(DecodeBounds, EveryFormatStopsAtItsDeadline) {
  const std::vector<std::pair<std::string, std::string>> pictures = {
      {"baseline JPEG", solid_jpeg(64, 64, {1, 2, 3})},
      {"progressive JPEG", test_support::flat_jpeg(64, 64, 3, true)},
      {"PNG", encode_png(test_support::varied(64, 64, 4))},
      {"lossy WebP", test::fixture_bytes("imaging/lossy.webp")},
      {"lossless WebP", test::fixture_bytes("imaging/lossless_alpha.webp")},
      {"BMP", test::fixture_bytes("imaging/bmp_sample_24.bmp")},
  };
  for (const auto& [name, bytes] : pictures) {
    EXPECT_EQ(decode_error_of(bytes), "decoded") << name;
    DecodeOptions no_time;
    no_time.time_limit = 0ms;
    EXPECT_EQ(decode_error_of(bytes, no_time), "decoding the image took longer than 0 ms") << name;
  }
}

TEST(DecodeBounds, ASixteenBitPngComesEightBitAndWithinTheMemoryBound) {
  // 5303 x 5303 RGBA holds 112 MB at 8 bits (225 MB at 16); the bound halves each side.
  const std::string png =
      test_support::sixteen_bit_png(5303, 5303, {0x12, 0x34, 0x56, 0xFF}, {0xF0, 0x80, 0x10, 0x40});
  ASSERT_LT(png.size(), 400'000u);
  const Raster image = decode_image(png);
  EXPECT_EQ(image.bands, 4);
  EXPECT_EQ(image.width, 2652);
  EXPECT_EQ(image.height, 2652);
  EXPECT_LE(image.pixels.size(), MAX_DECODED_BYTES);
  EXPECT_EQ(image.rgba(0, 0), (Rgba{0x12, 0x34, 0x56, 0xFF}));
  // The last column and row stand for one pixel of the file each.
  EXPECT_EQ(image.rgba(2651, 2651), (Rgba{0xF0, 0x80, 0x10, 0x40}));
  // The block across the middle (columns 2650 and 2651 of the file) is the mean of both halves.
  EXPECT_EQ(image.rgba(1325, 7), (Rgba{0x81, 0x5A, 0x33, 0xA0}));
}

TEST(DecodeBounds, ALargePictureIsDecodedReducedToTheSizeItIsDrawnAt) {
  // 4000 x 3000 holds 36 MB: a thumbnail of 220 x 330 needs it nine times smaller at most.
  const Raster picture = quadrants(4000, 3000);
  struct Case {
    std::string name;
    std::string bytes;
    int width;
    int height;
    int tolerance;
  };
  const std::vector<Case> cases = {
      // libjpeg reduces by eighths: 1/8 is the step at or above 1/9.
      {"JPEG", encode_jpeg(picture, 90), 500, 375, 6},
      {"PNG", encode_png(picture), 445, 334, 0},
      {"WebP", webp_of(picture), 445, 334, 12},
  };
  for (const Case& c : cases) {
    const Raster image = decode_image(c.bytes, drawn_at_least({220, 330}));
    EXPECT_EQ(image.width, c.width) << c.name;
    EXPECT_EQ(image.height, c.height) << c.name;
    expect_quadrants(image, c.tolerance, c.name);
    // Asked for nothing, it keeps its size.
    EXPECT_EQ(decode_image(c.bytes).width, 4000) << c.name;
  }
  // A small picture is decoded whole whatever it is drawn at: its pixels stay what they were.
  const std::string small = encode_png(test_support::varied(500, 750, 3));
  EXPECT_EQ(decode_image(small, drawn_at_least({220, 330})).pixels,
            test_support::varied(500, 750, 3).pixels);
}

TEST(DecodeBounds, APictureFittedInABoxComesExactlyThatSize) {
  const Raster image = decode_image(encode_jpeg(quadrants(4000, 3000), 90),
                                    fitted_within(base::ImageSize{2000, 3000}));
  EXPECT_EQ(image.width, 2000);
  EXPECT_EQ(image.height, 1500);
  expect_quadrants(image, 6, "fitted");
  const Raster small =
      decode_image(solid_jpeg(500, 750, {9, 9, 9}), fitted_within(base::ImageSize{2000, 3000}));
  EXPECT_EQ(small.width, 500);
}

TEST(DecodeBounds, AProgressiveJpegNeedingMoreThanTheBoundToDecodeIsRefused) {
  // A progressive picture's coefficients are held whole: 4500 x 4500 RGB needs 122 MB of them.
  EXPECT_EQ(decode_error_of(test_support::flat_jpeg(4500, 4500, 3, true)),
            "cannot identify image file: a JPEG that needs more than 100 MB to decode");
  // Baseline, a picture of 108 MB is read row by row and reduced.
  const Raster baseline = decode_image(test_support::flat_jpeg(6000, 6000, 3, false));
  EXPECT_LE(baseline.pixels.size(), MAX_DECODED_BYTES);
  EXPECT_EQ(baseline.width, 3000);
  EXPECT_NEAR(baseline.rgb(2999, 2999).g, 90, 2);
}

}  // namespace
}  // namespace reelnest::imaging
