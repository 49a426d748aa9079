/*
 * Draws text over a blurred black shadow: the text's mask is scaled by the shadow alpha into a
 * padded layer, blurred and painted, and the text goes on last so the shadow cannot darken it.
 */
#include "core/imaging/soft_shadow_text.h"

#include <cmath>

#include "core/imaging/image_codec.h"
#include "core/imaging/text_drawing.h"

namespace reelnest::imaging {

void draw_text_with_soft_shadow(Raster& canvas, const PosterFont& font, std::string_view text,
                                int x, int y, Rgb text_rgb, SoftShadow shadow) {
  draw_coverage_with_soft_shadow(canvas, font.render(text), x, y, text_rgb, shadow);
}

void draw_coverage_with_soft_shadow(Raster& canvas, const TextCoverage& coverage, int x, int y,
                                    Rgb text_rgb, SoftShadow shadow) {
  if (coverage.mask.width == 0) {
    return;
  }
  // Beyond four standard deviations the Gaussian's weight rounds to nothing at 8 bits.
  const int reach = static_cast<int>(std::ceil(4.0 * shadow.blur)) + 1;
  Raster layer(coverage.mask.width + 2 * reach, coverage.mask.height + 2 * reach, 1, 0);
  for (int my = 0; my < coverage.mask.height; ++my) {
    const std::uint8_t* source = coverage.mask.at(0, my);
    std::uint8_t* target = layer.at(reach, my + reach);
    for (int mx = 0; mx < coverage.mask.width; ++mx) {
      // Adding 127 rounds to the nearest level: mask 128 at alpha 90 gives 45. Alpha must lie in
      // 0..255 for the result to fit a byte.
      target[mx] =
          static_cast<std::uint8_t>((source[mx] * static_cast<unsigned>(shadow.alpha) + 127) / 255);
    }
  }
  const Raster blurred = gaussian_blur(layer, shadow.blur);
  // Subtracting reach undoes the layer's margin (9 pixels at blur 2.0), leaving the shadow
  // displaced by dx and dy alone.
  paint_through_mask(canvas, blurred, x + shadow.dx + coverage.left - reach,
                     y + shadow.dy + coverage.top - reach, {0, 0, 0, 255});
  draw_coverage(canvas, coverage, x, y, {text_rgb.r, text_rgb.g, text_rgb.b, 255});
}

}  // namespace reelnest::imaging
