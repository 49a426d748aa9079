/*
 * Finds the size at which a picture fits a box with its aspect kept, and resizes only when that
 * size differs from the picture's own.
 */
#include "core/imaging/fit_in_box.h"

#include <algorithm>
#include <cmath>

#include "core/imaging/resampling.h"

namespace reelnest::imaging {
namespace {

int rounded(double value) {
  // Keeps a thin picture from losing a side: 1000x1 in a 100x100 box gives 100x1, not 100x0.
  return std::max(1, static_cast<int>(std::lround(value)));
}

}  // namespace

base::ImageSize size_within(base::ImageSize picture, base::ImageSize box) {
  if (picture.width <= box.width && picture.height <= box.height) {
    return picture;
  }
  const double aspect = static_cast<double>(picture.width) / picture.height;
  // The box is relatively wider than the picture, so height is the limit: 400x600 in 300x300
  // becomes 200x300.
  if (static_cast<double>(box.width) / box.height >= aspect) {
    return {rounded(box.height * aspect), box.height};
  }
  return {box.width, rounded(box.width / aspect)};
}

Raster shrunk_to_fit(Raster image, base::ImageSize box) {
  const base::ImageSize fitted = size_within({image.width, image.height}, box);
  if (fitted.width == image.width && fitted.height == image.height) {
    return image;
  }
  return resize_exact(image, fitted.width, fitted.height);
}

}  // namespace reelnest::imaging
