/*
 * Places rendered text masks on an image in one colour, or as neon text built from repeated passes
 * of one mask, and computes centred positions.
 */
#include "core/imaging/text_drawing.h"

#include <cmath>

namespace reelnest::imaging {

void draw_coverage(Raster& image, const TextCoverage& coverage, int x, int y, Rgba colour) {
  paint_through_mask(image, coverage.mask, x + coverage.left, y + coverage.top, colour);
}

void draw_text(Raster& image, const PosterFont& font, std::string_view text, int x, int y,
               Rgba colour) {
  draw_coverage(image, font.render(text), x, y, colour);
}

void draw_neon_text(Raster& image, const PosterFont& font, std::string_view text, int x, int y,
                    Rgb text_color, Rgb neon_color) {
  draw_neon_coverage(image, font.render(text), x, y, text_color, neon_color);
}

void draw_neon_coverage(Raster& image, const TextCoverage& coverage, int x, int y, Rgb text_color,
                        Rgb neon_color) {
  // Both outline colours are painted at the eight neighbouring offsets, black beneath neon; the
  // centre is left to the text itself, which must come last to stay on top.
  for (const Rgb outline : {Rgb{0, 0, 0}, neon_color}) {
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if (dx != 0 || dy != 0) {
          draw_coverage(image, coverage, x + dx, y + dy, {outline.r, outline.g, outline.b, 255});
        }
      }
    }
  }
  draw_coverage(image, coverage, x, y, {text_color.r, text_color.g, text_color.b, 255});
}

int centred_left(int left, int box, double width) {
  // Floor keeps rounding leftwards when the text is wider than the box: box 10 and width 13 give
  // -2, where the cast alone would give -1.
  return left + static_cast<int>(std::floor((box - width) / 2.0));
}

}  // namespace reelnest::imaging
