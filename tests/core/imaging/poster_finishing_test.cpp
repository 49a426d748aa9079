/*
 * Exercises the last steps on a poster: logo, text and frame drawing, shrinking and flattening,
 * the decoder's size limits, and the trailer shortcut saved beside it. The poster tests start from
 * flat grey pictures, so a pixel of another colour shows that something was drawn there. Tests
 * that need a context or a folder build their own TestApp and write under its root, so they share
 * no state and can run in any order. The shortcut tests depend on the order of saves within each
 * test, since a later save meets the file an earlier one left.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/imaging/image_codec.h"
#include "core/imaging/logo_and_text.h"
#include "core/imaging/optimize_image.h"
#include "core/imaging/trailer_shortcut.h"
#include "support/file_time.h"
#include "support/imaging_test_support.h"
#include "support/test_app.h"

namespace reelnest::imaging {
namespace {

using test_support::pixels_unlike;
using test_support::solid;

constexpr Rgb GREY{60, 60, 60};
constexpr Rgb MAGENTA{255, 0, 255};
constexpr Rgb NEON{0, 150, 255};

// Counts any pixel in the row that is not GREY, both ends included, so it means text only over a
// flat grey poster and in a span clear of the logo and the frame.
bool row_has_text(const Raster& image, int y, int x0, int x1) {
  return pixels_unlike(image, x0, y, x1, y, GREY) > 0;
}

TEST(LogoAndText, BrandsTopRightAndFramesOnce) {
  test::TestApp app;
  const PosterAssets assets = test_support::test_assets(app.root(), true, MAGENTA);
  RandomEngine random(7);
  const Raster poster = solid(500, 750, GREY);
  const Raster result = add_logo_and_text(app.context(), assets, random, poster, assets.logo_file,
                                          assets.watermark_text, "top-right", {60, 60});
  test_support::keep_for_viewing(result, "branded_poster");
  // One frame adds 8 on each side: 500 + 16 = 516. A second one would give 532.
  ASSERT_EQ(result.width, 516);
  ASSERT_EQ(result.height, 766);
  const int f = 8;  // the frame moves the poster by its width
  EXPECT_EQ(pixels_unlike(result, f + 430, f + 10, f + 489, f + 69, MAGENTA), 0);
  EXPECT_EQ(result.rgb(f + 429, f + 40), GREY);
  EXPECT_EQ(result.rgb(f + 490, f + 40), GREY);
  // The two text lines lie below the logo: watermark from y 72, brand line from y 90.
  for (int y = 10; y < 60; ++y) {
    EXPECT_FALSE(row_has_text(result, f + y, f + 380, f + 429));  // nothing beside the logo
  }
  bool watermark = false;
  // One inked row is enough, as the glyphs' exact rows depend on the font. The span ends at 8 +
  // 498 = 506, the last column before the frame, which covers the 9 columns from 507.
  for (int y = 72; y < 88; ++y) {
    watermark = watermark || row_has_text(result, f + y, f + 400, f + 498);
  }
  bool brand = false;
  for (int y = 92; y < 106; ++y) {
    brand = brand || row_has_text(result, f + y, f + 400, f + 498);
  }
  EXPECT_TRUE(watermark);
  EXPECT_TRUE(brand);
  EXPECT_FALSE(row_has_text(result, f + 140, f + 10, f + 498));
  EXPECT_EQ(result.rgb(0, 0), NEON);
  EXPECT_EQ(poster.rgb(440, 20), GREY);  // the input is not changed
}

// Corners keep a margin of 10: right is 500 - 60 - 10 = 430, bottom is 750 - 60 - 10 = 680. An
// unknown position falls back to the top left.
TEST(LogoAndText, LogoCorners) {
  struct Case {
    std::string_view position;
    Point expected;
  };
  const Case cases[] = {{"top-right", {430, 10}},
                        {"top-left", {10, 10}},
                        {"bottom-right", {430, 680}},
                        {"bottom-left", {10, 680}},
                        {"middle", {10, 10}}};
  for (const Case& c : cases) {
    const Point at = logo_position(c.position, 500, 750, {60, 60});
    EXPECT_EQ(at.x, c.expected.x) << c.position;
    EXPECT_EQ(at.y, c.expected.y) << c.position;
  }
}

TEST(LogoAndText, AMissingLogoLeavesTheCornerButKeepsTheTexts) {
  test::TestApp app;
  const PosterAssets assets = test_support::test_assets(app.root(), false);
  RandomEngine random(1);
  const Raster result = add_logo_and_text(app.context(), assets, random, solid(500, 750, GREY),
                                          assets.logo_file, assets.watermark_text);
  // The logo's box stays bare grey, so the texts do not move up into the gap.
  EXPECT_EQ(pixels_unlike(result, 8 + 430, 8 + 10, 8 + 489, 8 + 69, GREY), 0);
  EXPECT_TRUE(row_has_text(result, 8 + 80, 8 + 400, 8 + 498));
}

TEST(OptimizeImage, ShrinksToTheBoxKeepingTheAspectAndFlattensOntoWhite) {
  test::TestApp app;
  const Raster wide = optimize_image(app.context(), solid(3000, 2000, GREY));
  // The height is the tighter limit: 1080 / 2000 = 0.54, and 3000 * 0.54 = 1620.
  EXPECT_EQ(wide.width, 1620);
  EXPECT_EQ(wide.height, 1080);
  const Raster small = optimize_image(app.context(), solid(400, 600, GREY));
  EXPECT_EQ(small.width, 400);
  EXPECT_EQ(small.height, 600);
  const Raster transparent = optimize_image(app.context(), solid(40, 40, Rgba{0, 0, 0, 0}));
  EXPECT_EQ(transparent.bands, 3);
  EXPECT_EQ(transparent.rgb(20, 20), (Rgb{255, 255, 255}));
  EXPECT_TRUE(app.log_messages().empty());
}

TEST(ImageDecoding, RefusesBombsAndNonImages) {
  // A PNG header declaring 10000 x 10000 pixels, with no pixel data behind it.
  std::string bomb = encode_png(solid(1, 1, GREY));
  const auto put_be32 = [&bomb](std::size_t at, unsigned value) {
    for (int i = 0; i < 4; ++i) {
      bomb[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    }
  };
  // PNG stores the width at byte 16 and the height at byte 20, most significant byte first: 10000
  // becomes 00 00 27 10.
  put_be32(16, 10000);
  put_be32(20, 10000);
  EXPECT_THROW(decode_image(bomb), ImageDecodeError);
  EXPECT_THROW(decode_image(std::string(2048, 'x')), ImageDecodeError);
  EXPECT_THROW(decode_image(std::string(MAX_ENCODED_BYTES + 1, '\xff')), ImageDecodeError);
  const Raster grey = as_rgb_or_rgba(with_bands(solid(3, 3, GREY), 1));
  EXPECT_EQ(grey.bands, 3);
}

TEST(TrailerShortcut, WritesTheFirstUrlWithCrLfUnderACleanName) {
  test::TestApp app;
  save_trailer_urls(app.context(),
                    {"https://reelnest.example/watch?v=abc", "https://reelnest.example/2"},
                    app.root(), "فیلم: آیا?");
  const auto file = app.root() / std::filesystem::path(u8"فیلم آیا - تیزر.url");
  EXPECT_EQ(test::read_text(file),
            "[InternetShortcut]\r\nURL=https://reelnest.example/watch?v=abc\r\n"
            "IconFile=shell32.dll,13\r\nIconIndex=13\r\n");
  EXPECT_EQ(app.log_messages().back(), "تیزر با موفقیت ذخیره شد: فیلم آیا - تیزر.url");
  save_trailer_urls(app.context(), {}, app.root() / "missing", "x");  // nothing to write
  // The same missing folder throws once there is a URL to write, so the caller sees the failure.
  EXPECT_THROW(save_trailer_urls(app.context(), {"u"}, app.root() / "missing", "x"),
               std::exception);
}

// The poster job and the batch's trailer step both save the shortcut: the second finds it done.
TEST(TrailerShortcut, AShortcutAlreadyHoldingTheTextIsNotWrittenAgain) {
  test::TestApp app;
  const auto file = app.root() / std::filesystem::path(u8"Film - تیزر.url");
  save_trailer_urls(app.context(), {"https://reelnest.example/1"}, app.root(), "Film");
  // Moved back a day so that a rewrite would show even where file times are coarse.
  test::set_modification_time(file, test::modification_time(file) - std::chrono::hours(24));
  const auto long_ago = test::modification_time(file);
  save_trailer_urls(app.context(), {"https://reelnest.example/1"}, app.root(), "Film");
  EXPECT_EQ(test::modification_time(file), long_ago);
  // Both URLs have the same length, so only comparing the content can tell the texts apart.
  save_trailer_urls(app.context(), {"https://reelnest.example/2"}, app.root(), "Film");
  EXPECT_EQ(test::read_text(file), trailer_shortcut_text("https://reelnest.example/2"));
  // Nor a file of the same size that holds something else.
  test::write_text(file,
                   std::string(trailer_shortcut_text("https://reelnest.example/1").size(), 'x'));
  save_trailer_urls(app.context(), {"https://reelnest.example/1"}, app.root(), "Film");
  EXPECT_EQ(test::read_text(file), trailer_shortcut_text("https://reelnest.example/1"));
}

}  // namespace
}  // namespace reelnest::imaging
