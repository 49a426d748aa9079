#pragma once

#include <string_view>

#include "core/imaging/decode_plan.h"
#include "core/imaging/raster.h"

namespace reelnest::imaging {

// A WebP, lossy or lossless, decoded to RGB, or to RGBA (straight alpha) when the file says it
// has an alpha channel. Of an animation, the first frame as it shows on the canvas. Throws
// ImageDecodeError for a file cut short ("image file is truncated"), broken data and a picture
// beyond the decoding bounds. A still picture comes reduced by libwebp's scaler as far as the
// plan allows; an animation's canvas cannot be, and one over MAX_DECODED_BYTES is refused. Throws
// ImageDecodeError too when the plan's deadline passes.
Raster decode_webp(std::string_view bytes, const DecodePlan& plan = DecodePlan());

}  // namespace reelnest::imaging
