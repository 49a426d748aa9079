// What each decoder makes of the layouts pictures come in, and how damaged ones fail. The
// sample files are written by tests/fixtures/imaging/make_decoding_samples.py.
#include <gtest/gtest.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/imaging/image_codec.h"
#include "support/fake_http_server.h"
#include "support/imaging_test_support.h"

namespace reelnest::imaging {
namespace {

using test_support::varied;

std::string decode_error_of(std::string_view bytes) {
  try {
    decode_image(bytes);
  } catch (const ImageDecodeError& error) {
    return error.what();
  }
  return "decoded";
}

struct PngSample {
  const char* file;
  int bands;
  std::vector<std::uint8_t> pixels;  // 3 x 2, row by row
};

TEST(PictureDecoding, PngLayoutsBecomeEightBitChannels) {
  const std::vector<PngSample> samples = {
      // 16 bits keep their high byte.
      {"rgb_16bit.png",
       3,
       {0, 0, 255, 18, 128, 127, 255, 1, 171, 64, 128, 192, 0, 254, 85, 255, 0, 154}},
      {"grey_alpha_16bit.png", 2, {17, 255, 128, 0, 255, 127, 0, 128, 255, 18, 67, 255}},
      // A palette with a transparency list: entries past its end are opaque.
      {"palette_4bit_trns.png", 4, {255, 0,  0,  0,   0,   255, 0,  128, 0,   0, 255, 250,
                                    10,  20, 30, 255, 200, 100, 50, 255, 255, 0, 0,   0}},
      {"palette_opaque.png",
       3,
       {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 200, 100, 50, 255, 0, 0}},
      {"grey_alpha.png", 2, {0, 255, 128, 64, 255, 0, 10, 20, 30, 40, 50, 60}},
      {"grey_2bit.png", 1, {0, 85, 170, 255, 170, 85}},
      // A transparency key: the grey 7 and the colour (1, 2, 3) are clear, all else opaque.
      {"grey_trns.png", 2, {7, 0, 200, 255, 7, 0, 0, 255, 255, 255, 8, 255}},
      {"rgb_trns.png", 4, {1, 2, 3, 0,   9,   9,   9,   255, 1, 2, 3, 0,
                           1, 2, 4, 255, 255, 255, 255, 255, 0, 0, 0, 255}},
      {"rgba_interlaced.png", 4, {255, 0,  0,  255, 0,  255, 0,  128, 0,  0,   255, 0,
                                  10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 120}},
  };
  for (const PngSample& sample : samples) {
    const Raster image = decode_image(test::fixture_bytes(std::string("imaging/") + sample.file));
    EXPECT_EQ(image.width, 3) << sample.file;
    EXPECT_EQ(image.height, 2) << sample.file;
    EXPECT_EQ(image.bands, sample.bands) << sample.file;
    EXPECT_EQ(image.pixels, sample.pixels) << sample.file;
  }
}

// The 16 x 16 WebP samples: quadrants red, green, blue and white; with alpha opaque, clear,
// half and a quarter.
const Rgba WEBP_QUADRANTS[] = {
    {220, 30, 30, 255}, {30, 200, 40, 0}, {40, 50, 210, 128}, {250, 250, 250, 64}};

Rgba quadrant_centre(const Raster& image, int i) {
  return image.rgba((i % 2) * 8 + 4, (i / 2) * 8 + 4);
}

TEST(PictureDecoding, WebpKeepsItsAlphaOnlyWhenItHasOne) {
  const Raster lossless = decode_image(test::fixture_bytes("imaging/lossless_alpha.webp"));
  ASSERT_EQ(lossless.bands, 4);
  ASSERT_EQ(lossless.width, 16);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(quadrant_centre(lossless, i), WEBP_QUADRANTS[i]) << i;
  }
  // The first frame of an animation, as the canvas shows it.
  const Raster animation = decode_image(test::fixture_bytes("imaging/animation.webp"));
  ASSERT_EQ(animation.bands, 4);
  for (int i = 0; i < 4; ++i) {
    const Rgba got = quadrant_centre(animation, i);
    EXPECT_EQ(got.a, WEBP_QUADRANTS[i].a) << i;
    if (got.a != 0) {
      EXPECT_EQ(got, WEBP_QUADRANTS[i]) << i;
    }
  }
  for (const char* file : {"imaging/lossy.webp", "imaging/lossy_alpha.webp"}) {
    const Raster lossy = decode_image(test::fixture_bytes(file));
    const bool alpha = std::string(file).find("alpha") != std::string::npos;
    ASSERT_EQ(lossy.bands, alpha ? 4 : 3) << file;
    for (int i = 0; i < 4; ++i) {
      const Rgba got = quadrant_centre(lossy, i);
      const Rgba want = WEBP_QUADRANTS[i];
      EXPECT_EQ(got.a, alpha ? want.a : 255) << file << " " << i;
      if (alpha && want.a == 0) {
        continue;
      }
      EXPECT_NEAR(got.r, want.r, 6) << file << " " << i;
      EXPECT_NEAR(got.g, want.g, 6) << file << " " << i;
      EXPECT_NEAR(got.b, want.b, 6) << file << " " << i;
    }
  }
}

// The inks of the CMYK samples' quadrants, and the colours they make.
const Rgba INKS[] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 128, 255, 0}, {51, 102, 153, 51}};
const Rgb INK_COLOURS[] = {{255, 255, 255}, {0, 255, 255}, {255, 127, 0}, {163, 122, 82}};

// A 16 x 16 JPEG of the four inks, written by libjpeg as `space` (CMYK or YCCK) at the highest
// quality. With Adobe's marker the inks are stored inverted, as Adobe's programs store them.
std::string ink_jpeg(J_COLOR_SPACE space, bool adobe) {
  Raster inks(16, 16, 4);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const Rgba ink = INKS[(y / 8) * 2 + x / 8];
      const std::uint8_t values[] = {ink.r, ink.g, ink.b, ink.a};
      for (int c = 0; c < 4; ++c) {
        inks.at(x, y)[c] = adobe ? static_cast<std::uint8_t>(255 - values[c]) : values[c];
      }
    }
  }
  jpeg_compress_struct encoder{};
  jpeg_error_mgr errors{};
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&encoder, &out, &size);
  encoder.image_width = 16;
  encoder.image_height = 16;
  encoder.input_components = 4;
  encoder.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&encoder);
  jpeg_set_colorspace(&encoder, space);
  encoder.write_Adobe_marker = adobe ? TRUE : FALSE;
  jpeg_set_quality(&encoder, 100, TRUE);
  for (int c = 0; c < 4; ++c) {
    encoder.comp_info[c].h_samp_factor = 1;
    encoder.comp_info[c].v_samp_factor = 1;
  }
  jpeg_start_compress(&encoder, TRUE);
  while (encoder.next_scanline < encoder.image_height) {
    JSAMPROW row = inks.at(0, static_cast<int>(encoder.next_scanline));
    jpeg_write_scanlines(&encoder, &row, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  std::free(out);
  return bytes;
}

TEST(PictureDecoding, CmykJpegsBecomeRgbWithAdobesInversionWhereItsMarkerSaysSo) {
  const std::vector<std::pair<std::string, std::string>> jpegs = {
      {"Adobe CMYK written by another program", test::fixture_bytes("imaging/cmyk_adobe.jpg")},
      {"Adobe CMYK", ink_jpeg(JCS_CMYK, true)},
      {"Adobe YCCK", ink_jpeg(JCS_YCCK, true)},
      {"CMYK without a marker", ink_jpeg(JCS_CMYK, false)},
  };
  for (const auto& [name, bytes] : jpegs) {
    const Raster image = decode_image(bytes);
    ASSERT_EQ(image.bands, 3) << name;
    // The other program's file has the first three inks and a half black.
    const int last = name.find("another") != std::string::npos ? 3 : 4;
    for (int i = 0; i < last; ++i) {
      const Rgba got = quadrant_centre(image, i);
      EXPECT_NEAR(got.r, INK_COLOURS[i].r, 2) << name << " " << i;
      EXPECT_NEAR(got.g, INK_COLOURS[i].g, 2) << name << " " << i;
      EXPECT_NEAR(got.b, INK_COLOURS[i].b, 2) << name << " " << i;
    }
    if (last == 3) {
      EXPECT_NEAR(quadrant_centre(image, 3).r, 127, 2) << name;
    }
  }
}

// Replaces the four bytes at `at` (a chunk's CRC) with their complement.
std::string with_crc_broken(std::string png, std::size_t at) {
  for (std::size_t i = at; i < at + 4; ++i) {
    png[i] = static_cast<char>(~png[i]);
  }
  return png;
}

TEST(PictureDecoding, DamagedPngsFailWithTheReadersReason) {
  const std::string png = encode_png(varied(64, 64, 3));
  const std::size_t idat = png.find("IDAT") - 4;
  const std::size_t iend = png.find("IEND") - 4;
  ASSERT_EQ(png.find("IDAT", idat + 8), std::string::npos) << "one IDAT chunk";
  // The image data's CRC (just before the end chunk) does not match.
  EXPECT_EQ(decode_error_of(with_crc_broken(png, iend - 4)),
            "cannot identify image file: IDAT: CRC error");
  // Ending where a chunk ends, before any image data.
  EXPECT_EQ(decode_error_of(png.substr(0, idat)), "image file is truncated");
  // Whole chunks, but the image data ends after 32 of the 64 rows the header declares.
  const std::string half_rows = encode_png(varied(64, 32, 3));
  const std::size_t after_header = 33;
  EXPECT_EQ(decode_error_of(png.substr(0, after_header) + half_rows.substr(after_header)),
            "cannot identify image file: Not enough image data");
  // Only the end chunk missing: every row is there, so the picture is whole.
  EXPECT_EQ(decode_image(png.substr(0, iend)).pixels, varied(64, 64, 3).pixels);
}

TEST(PictureDecoding, PicturesDeclaringMoreThanTheBoundsAreRefusedBeforeDecoding) {
  for (const char* file : {"imaging/huge_declared.png", "imaging/huge_declared.webp"}) {
    EXPECT_EQ(decode_error_of(test::fixture_bytes(file)), "image declares more than 50 megapixels")
        << file;
  }
}

TEST(PictureDecoding, APictureWithASideBeyondTheBoundIsRefusedThoughItHasFewPixels) {
  // Two million pixels wide and a few rows high, from the image fuzz target: within the pixel
  // count, it took the resampler gigabytes.
  EXPECT_EQ(decode_error_of(test::fixture_bytes("imaging/wide_canvas.webp")),
            "image declares a side longer than 20000 pixels");
  const Raster widest(20'000, 2, 3, 7);
  const Raster again = decode_image(encode_png(widest));
  EXPECT_EQ(again.width, 20'000);
  EXPECT_EQ(decode_error_of(encode_png(Raster(20'001, 2, 3, 7))),
            "image declares a side longer than 20000 pixels");
}

TEST(PictureDecoding, ACutOffWebpIsTruncated) {
  for (const char* file : {"imaging/lossy.webp", "imaging/lossless_alpha.webp"}) {
    const std::string webp = test::fixture_bytes(file);
    EXPECT_EQ(decode_error_of(webp.substr(0, webp.size() - 10)), "image file is truncated") << file;
  }
}

// Decoders on several threads at once: each broken picture fails and each whole one comes out
// the same, every time.
TEST(PictureDecoding, ThreadsDecodingAtOnceGetEachPicturesOwnOutcome) {
  std::string broken = encode_png(varied(64, 64, 3));
  const std::size_t data = broken.find("IDAT") + 4;
  std::fill(broken.begin() + static_cast<std::ptrdiff_t>(data) + 2,
            broken.begin() + static_cast<std::ptrdiff_t>(data) + 200, '\xff');
  const std::string whole = encode_png(varied(64, 64, 4));
  const std::string webp = test::fixture_bytes("imaging/lossless_alpha.webp");
  const std::vector<std::uint8_t> whole_pixels = varied(64, 64, 4).pixels;
  const std::vector<std::uint8_t> webp_pixels = decode_image(webp).pixels;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 40; ++i) {
        if (decode_error_of(broken) == "decoded" || decode_image(whole).pixels != whole_pixels ||
            decode_image(webp).pixels != webp_pixels) {
          ++wrong;
        }
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace reelnest::imaging
