#pragma once

#include "core/base/constants.h"
#include "core/base/context.h"
#include "core/imaging/raster.h"

namespace reelnest::imaging {

// A custom poster made ready for branding: shrunk (aspect ratio kept, never enlarged) to fit
// `max_size`, transparency flattened onto white, any layout made RGB. On failure the error is
// logged and the image comes back as far as it got.
Raster optimize_image(const base::Context& ctx, Raster image,
                      base::ImageSize max_size = base::MAX_IMAGE_SIZE);

}  // namespace reelnest::imaging
