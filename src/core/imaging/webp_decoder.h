#pragma once

#include <string_view>

#include "core/imaging/raster.h"

namespace reelnest::imaging {

// A WebP, lossy or lossless, decoded to RGB, or to RGBA (straight alpha) when the file says it
// has an alpha channel. Of an animation, the first frame as it shows on the canvas. Throws
// ImageDecodeError for a file cut short ("image file is truncated"), broken data and a picture
// beyond the decoding bounds.
Raster decode_webp(std::string_view bytes);

}  // namespace reelnest::imaging
