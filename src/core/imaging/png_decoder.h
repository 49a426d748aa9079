#pragma once

#include <string_view>

#include "core/imaging/decode_plan.h"
#include "core/imaging/raster.h"

namespace reelnest::imaging {

// A PNG decoded to 8 bits per channel. Grey, grey with alpha, RGB and RGBA keep their channels;
// a palette becomes RGB, a transparency key (tRNS) an alpha channel, 16-bit samples keep their
// high byte and 1, 2 and 4-bit grey is spread over 0..255. The alpha is straight (not
// premultiplied). Throws ImageDecodeError for a file cut short ("image file is truncated"),
// damaged image data (a broken deflate stream, a CRC error in a critical chunk) and a picture
// beyond the decoding bounds. libpng's warnings go to the thread's ImageLibraryLog.
// The rows are read one at a time and reduced as the plan says while they come, so neither
// 16-bit samples nor a picture larger than it is drawn are ever held whole; an interlaced
// picture is whole only after its last pass and is refused when it would hold more than
// MAX_DECODED_BYTES. Throws ImageDecodeError too when the plan's deadline passes.
Raster decode_png(std::string_view bytes, const DecodePlan& plan = DecodePlan());

}  // namespace reelnest::imaging
