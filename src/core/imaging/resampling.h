#pragma once

#include "core/imaging/raster.h"

namespace reelnest::imaging {

// Lanczos-3 resize to exactly w x h (the aspect ratio is not kept); when shrinking, the kernel
// widens with the factor so detail is averaged, not skipped. Edges extend with their own values.
// Images with alpha (two or four channels) are resized with premultiplied alpha so transparent
// pixels do not bleed into their neighbours. A uniform image stays uniform.
Raster resize_exact(const Raster& image, int w, int h);

// Gaussian blur with standard deviation `sigma`, the kernel cut at four deviations; the edges
// extend with their own values. Images with alpha are blurred premultiplied, like a resize.
Raster gaussian_blur(const Raster& image, double sigma);

}  // namespace reelnest::imaging
