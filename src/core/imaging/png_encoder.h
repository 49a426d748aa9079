#pragma once

#include <string>

#include "core/imaging/raster.h"

namespace reelnest::imaging {

// How the filtered rows are deflated: zlib's fast lazy search (level 3), or libdeflate's quickest
// level, which finds about as much in the rows of a photograph minus the row above (a poster's
// icon comes out within 1 % of the size) in under a fifth of the time. The pixels are the same
// either way.
enum class PngDeflate { searched, quick };

// An 8-bit PNG (grey, grey with alpha, RGB or RGBA, as the raster's channels), non-interlaced,
// rows with the "up" filter, no metadata, deflated with zlib or libdeflate directly.
std::string png_bytes(const Raster& image, PngDeflate deflate = PngDeflate::searched);

}  // namespace reelnest::imaging
