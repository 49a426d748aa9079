/*
 * Draws rectangles, rounded outlines, ellipses and the folder mask on small rasters and probes
 * pixels on both sides of each expected edge, so that a shape one pixel too large or too small
 * fails.
 */
#include "core/imaging/shapes.h"

#include <gtest/gtest.h>

#include "core/imaging/folder_mask.h"
#include "support/imaging_test_support.h"

namespace reelnest::imaging {
namespace {

using test_support::pixels_unlike;
using test_support::solid;

constexpr Rgba RED{255, 0, 0, 255};

TEST(Shapes, RectangleCornersAreInclusiveAndClipped) {
  Raster image = solid(10, 10, Rgb{0, 0, 0});
  // Columns 2 to 5 and rows 3 to 4 are filled, 4 by 2 pixels.
  fill_rectangle(image, {2, 3, 5, 4}, RED);
  // The box runs to 20 on a 10 pixel image, which leaves only columns and rows 8 and 9 to fill.
  fill_rectangle(image, {8, 8, 20, 20}, RED);
  EXPECT_EQ(pixels_unlike(image, 2, 3, 5, 4, {255, 0, 0}), 0);
  // One column to the right of the first box, then one row below it.
  EXPECT_EQ(image.rgb(6, 3), (Rgb{0, 0, 0}));
  EXPECT_EQ(image.rgb(2, 5), (Rgb{0, 0, 0}));
  EXPECT_EQ(pixels_unlike(image, 8, 8, 9, 9, {255, 0, 0}), 0);
}

TEST(Shapes, RoundedOutlineHasItsWidthAndCutCorners) {
  Raster image = solid(100, 100, Rgb{0, 0, 0});
  outline_rounded_rectangle(image, {10, 10, 90, 90}, 20, RED, 3);
  EXPECT_EQ(pixels_unlike(image, 30, 10, 70, 12, {255, 0, 0}), 0);  // top edge, 3 deep
  // The width grows inwards from the box: rows 10 to 12 are red and row 13 is untouched.
  EXPECT_EQ(image.rgb(50, 13), (Rgb{0, 0, 0}));
  EXPECT_EQ(pixels_unlike(image, 88, 30, 90, 70, {255, 0, 0}), 0);  // right edge
  EXPECT_EQ(image.rgb(10, 10), (Rgb{0, 0, 0}));                     // the corner is round
  EXPECT_EQ(image.rgb(50, 50), (Rgb{0, 0, 0}));
}

TEST(Shapes, EllipseFillsItsInclusiveBox) {
  const Raster mask = ellipse_mask(81, 81, {0, 0, 80, 80});
  // The middle of each side, where the ellipse touches its box.
  EXPECT_EQ(*mask.at(0, 40), 255);
  EXPECT_EQ(*mask.at(80, 40), 255);
  EXPECT_EQ(*mask.at(40, 0), 255);
  EXPECT_EQ(*mask.at(40, 80), 255);
  EXPECT_EQ(*mask.at(0, 0), 0);
  // 35 from the centre on both axes is about 49.5 away, well past the radius of about 40.
  EXPECT_EQ(*mask.at(5, 5), 0);
}

TEST(Shapes, FolderMaskHasBodyTabAndTransparentCorners) {
  const Raster mask = draw_folder_mask(400, 400);
  ASSERT_EQ(mask.bands, 1);
  EXPECT_EQ(*mask.at(200, 300), 255);  // body
  EXPECT_EQ(*mask.at(140, 40), 255);   // tab
  EXPECT_EQ(*mask.at(300, 40), 0);     // right of the tab
  EXPECT_EQ(*mask.at(10, 10), 0);      // left of the tab
  EXPECT_EQ(*mask.at(0, 399), 0);      // rounded body corner
  EXPECT_EQ(*mask.at(0, 200), 255);
  // Both probes are in row 0: the one near the tab's left end is cut away, the one farther along
  // is filled.
  EXPECT_EQ(*mask.at(33, 0), 0);  // the tab's rounded top-left corner
  EXPECT_EQ(*mask.at(142, 0), 255);
}

}  // namespace
}  // namespace reelnest::imaging
