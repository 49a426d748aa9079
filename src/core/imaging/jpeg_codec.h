#pragma once

#include <string>
#include <string_view>

#include "core/imaging/raster.h"

namespace reelnest::imaging {

// A JPEG decoded to one channel (grey) or three (RGB). YCbCr and RGB become RGB; CMYK and YCCK
// are converted to RGB without colour management, taking the inks as inverted when the file has
// Adobe's marker (as Adobe's programs write them). Throws ImageDecodeError for bytes that are no
// JPEG, a broken or cut-off JPEG, another colour space and a picture beyond the decoding bounds.
Raster decode_jpeg(std::string_view bytes);

// A three-channel image as a baseline JPEG (4:2:0 below quality 90, 4:4:4 from 90), no metadata.
std::string jpeg_bytes(const Raster& rgb, int quality);

}  // namespace reelnest::imaging
