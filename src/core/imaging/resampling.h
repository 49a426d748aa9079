#pragma once

#include "core/imaging/raster.h"

namespace reelnest::imaging {

// Lanczos-3 resize to exactly w x h (the aspect ratio is not kept); when shrinking, the kernel
// widens with the factor so detail is averaged, not skipped. Edges extend with their own values.
// Images with alpha (two or four channels) are resized with premultiplied alpha so transparent
// pixels do not bleed into their neighbours. A uniform image stays uniform. Large images are
// split into slices of rows worked on side by side: `threads` of them, or with 0, up to four
// spare cores' worth; the pixels are the same however many there are.
Raster resize_exact(const Raster& image, int w, int h, int threads = 0);

// Gaussian blur with standard deviation `sigma`, the kernel cut at four deviations; the edges
// extend with their own values. Images with alpha are blurred premultiplied, like a resize.
Raster gaussian_blur(const Raster& image, double sigma, int threads = 0);

}  // namespace reelnest::imaging
