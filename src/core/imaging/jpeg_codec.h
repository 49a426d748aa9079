#pragma once

#include <string>
#include <string_view>

#include "core/imaging/decode_plan.h"
#include "core/imaging/raster.h"

namespace reelnest::imaging {

// A JPEG decoded to one channel (grey) or three (RGB). YCbCr and RGB become RGB; CMYK and YCCK
// are converted to RGB without colour management, taking the inks as inverted when the file has
// Adobe's marker (as Adobe's programs write them). Throws ImageDecodeError for bytes that are no
// JPEG, a broken or cut-off JPEG, another colour space and a picture beyond the decoding bounds,
// and for one of more than MAX_JPEG_SCANS scans, one whose decoding would need more than
// MAX_DECODED_BYTES of working memory, or one still decoding at the plan's deadline. The picture
// comes reduced in the decoder (by an eighth step) as far as the plan allows.
Raster decode_jpeg(std::string_view bytes, const DecodePlan& plan = DecodePlan());

// A three-channel image as a baseline JPEG (4:2:0 below quality 90, 4:4:4 from 90), no metadata.
std::string jpeg_bytes(const Raster& rgb, int quality);

}  // namespace reelnest::imaging
