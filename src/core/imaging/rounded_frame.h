#pragma once

#include <span>

#include "core/imaging/raster.h"
#include "core/imaging/shapes.h"

namespace reelnest::imaging {

// A solid frame of one-pixel rings just inside `outer` (inclusive corners) on an RGB(A) image:
// ring k fills the band between the rounded rectangle inset by k and the one inset by k + 1,
// every one with corner radius `radius`, so the rings meet without gaps at the corners. The
// outer and inner edges are anti-aliased; alpha is left as it is.
void draw_rounded_frame(Raster& image, Box outer, int radius, std::span<const Rgb> rings);

}  // namespace reelnest::imaging
