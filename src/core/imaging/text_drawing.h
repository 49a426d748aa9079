#pragma once

#include <string_view>

#include "core/imaging/poster_font.h"
#include "core/imaging/raster.h"

namespace reelnest::imaging {

// Draws text at (x, y), the left end of its ascender line: each pixel moves toward the colour
// (and, on a four-channel image, its alpha) by the glyph's coverage, without compositing.
void draw_text(Raster& image, const PosterFont& font, std::string_view text, int x, int y,
               Rgba colour);
void draw_coverage(Raster& image, const TextCoverage& coverage, int x, int y, Rgba colour);

// Text with a one-pixel neon outline: the text in black, then in the neon colour, at the eight
// neighbouring positions, then in its own colour at (x, y).
void draw_neon_text(Raster& image, const PosterFont& font, std::string_view text, int x, int y,
                    Rgb text_color, Rgb neon_color);
void draw_neon_coverage(Raster& image, const TextCoverage& coverage, int x, int y, Rgb text_color,
                        Rgb neon_color);

// The left end of a text of `width` centred in a box that starts at `left` and is `box` wide.
int centred_left(int left, int box, double width);

}  // namespace reelnest::imaging
