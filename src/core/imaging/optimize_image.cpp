/*
 * Fits an image into a box and then flattens it to three channels, shrinking first so that the
 * flattening works on the smaller picture.
 */
#include "core/imaging/optimize_image.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/imaging/image_codec.h"

namespace reelnest::imaging {
namespace {

int rounded(double value) {
  // At least 1, so a very thin image does not lose a side: 0.3 would otherwise round to 0.
  return std::max(1, static_cast<int>(std::lround(value)));
}

void shrink_to_fit(Raster& image, base::ImageSize box) {
  if (image.width <= box.width && image.height <= box.height) {
    return;
  }
  const double aspect = static_cast<double>(image.width) / image.height;
  int w = box.width;
  int h = box.height;
  // The side that hits the box first is kept: a 1000 x 2000 image in an 800 x 800 box has aspect
  // 0.5, so h stays 800 and w becomes 400.
  if (static_cast<double>(box.width) / box.height >= aspect) {
    w = rounded(box.height * aspect);
  } else {
    h = rounded(box.width / aspect);
  }
  image = resize_exact(image, w, h);
}

Raster on_white(const Raster& image) {
  Raster canvas(image.width, image.height, 3, 255);
  if (image.bands == 4) {
    const Raster alpha = channel(image, 3);
    paste(canvas, image, 0, 0, &alpha);
  } else {
    paste(canvas, image, 0, 0);
  }
  return canvas;
}

}  // namespace

Raster optimize_image(const base::Context& ctx, Raster image, base::ImageSize max_size) {
  try {
    shrink_to_fit(image, max_size);
    if (image.bands != 3) {
      image = on_white(image);
    }
  } catch (const std::exception& e) {
    ctx.log.error(std::string("خطا در بهینهسازی تصویر: ") + e.what());
  }
  return image;
}

}  // namespace reelnest::imaging
