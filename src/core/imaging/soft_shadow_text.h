#pragma once

#include <string_view>

#include "core/imaging/poster_font.h"
#include "core/imaging/raster.h"

namespace reelnest::imaging {

struct SoftShadow {
  int alpha = 90;
  int dx = 1;
  int dy = 1;
  double blur = 2.0;  // the Gaussian's standard deviation
};

// Text over its own blurred shadow: the text in black at the shadow alpha, offset and blurred,
// darkens the canvas beneath; then the text is drawn at (x, y) in its colour, opaque. Only the
// text's box grown by the blur's reach is touched.
void draw_text_with_soft_shadow(Raster& canvas, const PosterFont& font, std::string_view text,
                                int x, int y, Rgb text_rgb = {255, 255, 255},
                                SoftShadow shadow = {});
void draw_coverage_with_soft_shadow(Raster& canvas, const TextCoverage& coverage, int x, int y,
                                    Rgb text_rgb, SoftShadow shadow);

}  // namespace reelnest::imaging
