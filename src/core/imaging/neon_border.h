#pragma once

#include "core/base/context.h"
#include "core/imaging/raster.h"

namespace reelnest::imaging {

inline constexpr int DEFAULT_NEON_BORDER_WIDTH = 8;
inline constexpr Rgb DEFAULT_NEON_COLOR{0, 150, 255};

// A three-channel copy of the image, `border_width` pixels larger on every side, inside a solid
// frame: border_width + 2 deep at the top and left, border_width + 1 at the bottom and right,
// with solid (2 border_width + 1)-square blocks at the corners. On failure the error is logged
// and the input comes back unchanged.
Raster add_neon_border(const base::Context& ctx, const Raster& image,
                       int border_width = DEFAULT_NEON_BORDER_WIDTH,
                       Rgb neon_color = DEFAULT_NEON_COLOR);

// That frame drawn over an image that already holds its picture `border_width` pixels in from
// every side. Every pixel nearer the edge than that is painted, so what they held before does
// not show.
void draw_neon_frame(Raster& canvas, int border_width, Rgb neon_color);

}  // namespace reelnest::imaging
