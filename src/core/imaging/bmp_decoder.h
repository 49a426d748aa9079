#pragma once

#include <string_view>

#include "core/imaging/decode_plan.h"
#include "core/imaging/raster.h"

namespace reelnest::imaging {

// A Windows bitmap ("BM") decoded to RGB, or RGBA when its channel masks name an alpha channel
// that is not zero everywhere. Only uncompressed pictures are read: BI_RGB and BI_BITFIELDS at
// 24 or 32 bits per pixel, rows bottom-up or top-down, with any of the info headers of 40 to
// 124 bytes. Throws ImageDecodeError for anything else (palettes, RLE, embedded JPEG or PNG),
// for a file cut short and for a picture beyond the decoding bounds.
// The picture is reduced row by row as the plan allows.
Raster decode_bmp(std::string_view bytes, const DecodePlan& plan = DecodePlan());

}  // namespace reelnest::imaging
