#pragma once

#include "app/constants.h"
#include "app/context.h"
#include "imaging/raster.h"

namespace reelnest::imaging {

// A custom poster made ready for branding: shrunk (aspect ratio kept, never enlarged) to fit
// `max_size`, transparency flattened onto white, any layout made RGB. On failure the error is
// logged and the image comes back as far as it got.
Raster optimize_image(const app::Context& ctx, Raster image,
                      app::ImageSize max_size = app::MAX_IMAGE_SIZE);

}  // namespace reelnest::imaging
