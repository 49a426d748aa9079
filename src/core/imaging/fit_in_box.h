#pragma once

#include "core/base/constants.h"
#include "core/imaging/raster.h"

namespace reelnest::imaging {

// The size that fits in `box` with the picture's aspect ratio, never larger than the picture.
base::ImageSize size_within(base::ImageSize picture, base::ImageSize box);

// The image shrunk (Lanczos) to size_within its box; as it is when it fits.
Raster shrunk_to_fit(Raster image, base::ImageSize box);

}  // namespace reelnest::imaging
