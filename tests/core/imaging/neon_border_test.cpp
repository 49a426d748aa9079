#include "core/imaging/neon_border.h"

#include <gtest/gtest.h>

#include "core/imaging/shapes.h"
#include "support/imaging_test_support.h"
#include "support/test_app.h"

namespace reelnest::imaging {
namespace {

using test_support::pixels_unlike;
using test_support::solid;

constexpr Rgb NEON{0, 150, 255};
constexpr Rgb GREY{90, 90, 90};

TEST(NeonBorder, FramesA500By750PosterSolidlyWithCornerBlocks) {
  test::TestApp app;
  const Raster framed = add_neon_border(app.context(), solid(500, 750, GREY));
  ASSERT_EQ(framed.width, 516);
  ASSERT_EQ(framed.height, 766);
  EXPECT_EQ(framed.bands, 3);
  const int w = framed.width;
  const int h = framed.height;
  EXPECT_EQ(pixels_unlike(framed, 0, 0, w - 1, 9, NEON), 0);          // top: 10 deep
  EXPECT_EQ(pixels_unlike(framed, 0, 0, 9, h - 1, NEON), 0);          // left: 10 deep
  EXPECT_EQ(pixels_unlike(framed, 0, h - 9, w - 1, h - 1, NEON), 0);  // bottom: 9 deep
  EXPECT_EQ(pixels_unlike(framed, w - 9, 0, w - 1, h - 1, NEON), 0);  // right: 9 deep
  EXPECT_EQ(pixels_unlike(framed, 17, 10, w - 17, h - 10, GREY), 0);  // the image inside
  EXPECT_EQ(pixels_unlike(framed, 0, 0, 16, 16, NEON), 0);            // 17 x 17 block
  EXPECT_EQ(framed.rgb(17, 17), GREY);
  EXPECT_EQ(framed.rgb(16, 17), GREY);
  // The far corners' blocks are clipped by the canvas edge: 16 x 16.
  EXPECT_EQ(pixels_unlike(framed, w - 16, h - 16, w - 1, h - 1, NEON), 0);
  EXPECT_EQ(framed.rgb(w - 17, h - 17), GREY);
}

TEST(NeonBorder, SizesFollowTheWidth) {
  test::TestApp app;
  const Raster framed = add_neon_border(app.context(), solid(2000, 1500, GREY), 12, {1, 2, 3});
  EXPECT_EQ(framed.width, 2024);
  EXPECT_EQ(framed.height, 1524);
  EXPECT_EQ(pixels_unlike(framed, 0, 0, 24, 24, {1, 2, 3}), 0);
}

// Drawn over a canvas that holds the picture already: whatever lay under the frame is painted
// over, and the result is the framed picture.
TEST(NeonBorder, AFrameDrawnInPlaceGivesTheFramedPicture) {
  test::TestApp app;
  for (const int b : {1, 8, 12}) {
    Raster picture(60, 45, 3);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
      picture.pixels[i] = static_cast<std::uint8_t>(i * 7);
    }
    Raster canvas(60 + 2 * b, 45 + 2 * b, 3, 77);
    paste(canvas, picture, b, b);
    draw_neon_frame(canvas, b, NEON);
    EXPECT_EQ(canvas.pixels, add_neon_border(app.context(), picture, b, NEON).pixels) << b;
  }
}

// The frame as bands three pixels deep along each side, ring by ring, and blocks of nested
// outlines at the corners: what the drawing must paint exactly, at every size.
void frame_by_bands(Raster& canvas, int b, Rgb neon) {
  const int w = canvas.width;
  const int h = canvas.height;
  const Rgba c{neon.r, neon.g, neon.b, 255};
  for (int i = 0; i < b; ++i) {
    fill_rectangle(canvas, {i, i, w - i - 1, i + 2}, c);
    fill_rectangle(canvas, {i, h - i - 2, w - i - 1, h - i - 1}, c);
    fill_rectangle(canvas, {i, i, i + 2, h - i - 1}, c);
    fill_rectangle(canvas, {w - i - 2, i, w - i - 1, h - i - 1}, c);
  }
  const int size = 2 * b;
  for (const auto& [ox, oy] : {std::pair{0, 0}, std::pair{w - size, 0}, std::pair{0, h - size},
                               std::pair{w - size, h - size}}) {
    for (int i = 0; i <= b; ++i) {
      outline_rectangle(canvas, {ox + i, oy + i, ox + size - i, oy + size - i}, c);
    }
  }
}

TEST(NeonBorder, TheFramePaintsTheBandsAndBlocksAtEverySize) {
  for (const int b : {0, 1, 2, 5, 12}) {
    for (int w = 1; w <= 4 * b + 9; ++w) {
      for (int h = 1; h <= 4 * b + 9; ++h) {
        Raster expected(w, h, 3, 9);
        Raster drawn = expected;
        frame_by_bands(expected, b, NEON);
        draw_neon_frame(drawn, b, NEON);
        ASSERT_EQ(drawn.pixels, expected.pixels) << w << " x " << h << ", " << b;
      }
    }
  }
}

TEST(NeonBorder, AFourChannelImageComesBackRgbShowingItsHiddenColours) {
  test::TestApp app;
  const Raster framed = add_neon_border(app.context(), solid(40, 40, Rgba{200, 10, 10, 0}));
  EXPECT_EQ(framed.bands, 3);
  EXPECT_EQ(framed.rgb(28, 28), (Rgb{200, 10, 10}));
}

TEST(NeonBorder, AFailureLogsAndReturnsTheImageUnframed) {
  test::TestApp app;
  const Raster image = solid(4, 4, GREY);
  const Raster result = add_neon_border(app.context(), image, -10);
  EXPECT_EQ(result.width, 4);
  ASSERT_EQ(app.log_messages().size(), 1u);
  EXPECT_TRUE(app.log_messages()[0].starts_with("خطا در اضافه کردن حاشیه نئونی: "));
}

}  // namespace
}  // namespace reelnest::imaging
