#pragma once

#include <cstdint>
#include <functional>

#include "core/imaging/raster.h"

namespace reelnest::imaging {

// Lanczos-3 resize to exactly w x h (the aspect ratio is not kept); when shrinking, the kernel
// widens with the factor so detail is averaged, not skipped. Edges extend with their own values.
// Images with alpha (two or four channels) are resized with premultiplied alpha so transparent
// pixels do not bleed into their neighbours. A uniform image stays uniform. Large images are
// split into slices of rows worked on side by side: `threads` of them, or with 0, up to four
// spare cores' worth; the pixels are the same however many there are.
Raster resize_exact(const Raster& image, int w, int h, int threads = 0);

// Receives row y of a resize's output: w pixels in the source's channels. Rows may come from
// several threads at once, each row once; the bytes are valid only during the call.
using ResizedRowSink = std::function<void(int y, const std::uint8_t* row)>;

// Output pixels x0 <= x < x1, y0 <= y < y1 that the caller covers afterwards with pixels of its
// own: a resize need not make them, and hands over unspecified values there. Empty by default.
struct CoveredBox {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
};

// The pixels of resize_exact, handed over row by row instead of kept: for a caller that places
// or changes them as they come, without a full-size image in between. Outside `covered` the
// rows are resize_exact's.
void resize_rows(const Raster& image, int w, int h, const ResizedRowSink& sink, int threads = 0,
                 const CoveredBox& covered = {});

// Gaussian blur with standard deviation `sigma`, the kernel cut at four deviations; the edges
// extend with their own values. Images with alpha are blurred premultiplied, like a resize.
Raster gaussian_blur(const Raster& image, double sigma, int threads = 0);

}  // namespace reelnest::imaging
