#pragma once

#include <string>

#include "core/imaging/raster.h"

namespace reelnest::imaging {

// An 8-bit PNG (grey, grey with alpha, RGB or RGBA, as the raster's channels), non-interlaced,
// rows with the "up" filter and fast deflate, no metadata. Written with zlib directly: the
// images are icons and masks, where the image library's pipeline set-up outweighs the work.
std::string png_bytes(const Raster& image);

}  // namespace reelnest::imaging
