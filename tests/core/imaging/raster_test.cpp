#include "core/imaging/raster.h"

#include <gtest/gtest.h>

#include "support/imaging_test_support.h"

namespace reelnest::imaging {
namespace {

using test_support::varied;

// The colour picture and grey mask take their own path; they must blend as the four-channel
// path does, weight for weight, also where the mask hangs over any edge.
TEST(Raster, PaintingThroughAGreyMaskBlendsEveryWeightAsEveryOtherPictureDoes) {
  Raster mask(256, 6, 1);  // each row every weight, over different pixels
  for (std::size_t i = 0; i < mask.pixels.size(); ++i) {
    mask.pixels[i] = static_cast<std::uint8_t>(i);
  }
  const Rgba ink{250, 20, 130, 255};
  for (const auto& [x, y] : {std::pair{3, 2}, std::pair{-5, -3}, std::pair{-200, 30}}) {
    Raster rgb = varied(270, 36, 3);
    Raster rgba = with_bands(rgb, 4);
    paint_through_mask(rgb, mask, x, y, ink);
    paint_through_mask(rgba, mask, x, y, ink);
    EXPECT_EQ(rgb.pixels, with_bands(rgba, 3).pixels) << x << ", " << y;
    EXPECT_NE(rgb.pixels, varied(270, 36, 3).pixels);
  }
}

}  // namespace
}  // namespace reelnest::imaging
