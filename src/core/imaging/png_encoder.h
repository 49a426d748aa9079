#pragma once

#include <string>

#include "core/imaging/raster.h"

namespace reelnest::imaging {

// How the filtered rows are deflated: zlib's fast lazy search (level 3), or run-length matching
// only, which finds about as much in the rows of a photograph minus the row above (a poster's
// icon comes out slightly smaller) in about half the time. The pixels are the same either way.
enum class PngDeflate { searched, runs };

// An 8-bit PNG (grey, grey with alpha, RGB or RGBA, as the raster's channels), non-interlaced,
// rows with the "up" filter, no metadata. Written with zlib directly: the images are icons and
// masks, where the image library's pipeline set-up outweighs the work.
std::string png_bytes(const Raster& image, PngDeflate deflate = PngDeflate::searched);

}  // namespace reelnest::imaging
