#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/imaging/raster.h"

namespace reelnest::imaging {

// JPEG through libjpeg directly: posters are nearly all JPEG, and the direct route avoids the
// image library's pipeline set-up on every small picture.

// A grey or colour (YCbCr/RGB) JPEG decoded to one or three channels; nothing for bytes that
// are no JPEG or hold another colour space (CMYK), which the general decoder handles. Throws
// ImageDecodeError for a broken JPEG or one beyond the decoding bounds.
std::optional<Raster> decode_jpeg(std::string_view bytes);

// A three-channel image as a baseline JPEG (4:2:0 below quality 90, 4:4:4 from 90), no metadata.
std::string jpeg_bytes(const Raster& rgb, int quality);

}  // namespace reelnest::imaging
