/*
 * Shrinks a picture before flattening it, so the white canvas and the paste handle only the pixels
 * that are kept.
 */
#include "core/imaging/optimize_image.h"

#include <exception>
#include <string>

#include "core/imaging/fit_in_box.h"
#include "core/imaging/image_codec.h"

namespace reelnest::imaging {
namespace {

Raster on_white(const Raster& image) {
  Raster canvas(image.width, image.height, 3, 255);
  if (image.bands == 4) {
    const Raster alpha = channel(image, 3);
    // The fourth band is the paste mask: the canvas starts at 255 in every band, so white stays
    // where alpha is 0.
    paste(canvas, image, 0, 0, &alpha);
  } else {
    paste(canvas, image, 0, 0);
  }
  return canvas;
}

}  // namespace

Raster optimize_image(const base::Context& ctx, Raster image, base::ImageSize max_size) {
  try {
    image = shrunk_to_fit(std::move(image), max_size);
    if (image.bands != 3) {
      image = on_white(image);
    }
  } catch (const std::exception& e) {
    ctx.log.error(std::string("خطا در بهینهسازی تصویر: ") + e.what());
  }
  return image;
}

}  // namespace reelnest::imaging
