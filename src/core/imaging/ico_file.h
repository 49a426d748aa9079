#pragma once

#include <string>

#include "core/imaging/raster.h"

namespace reelnest::imaging {

// The side of the icon file's largest image, the one the others are scaled down from.
inline constexpr int ICO_LARGEST_SIZE = 256;

// A Windows icon file holding the image at 16, 24, 32, 48, 64, 128 and 256 pixels square, each
// 32-bit RGBA, PNG-compressed, the smaller ones scaled down from the 256-pixel one (Lanczos).
std::string encode_ico(const Raster& image);

}  // namespace reelnest::imaging
