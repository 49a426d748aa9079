#include "core/imaging/neon_border.h"

#include <exception>
#include <string>
#include <utility>

#include "core/imaging/shapes.h"

namespace reelnest::imaging {
namespace {

Raster framed(const Raster& image, int b, Rgb neon_color) {
  const int w = image.width + 2 * b;
  const int h = image.height + 2 * b;
  Raster canvas(w, h, 3, 0);
  // Pixels are copied as they are: a transparent area shows what its colour channels hold.
  paste(canvas, image, b, b);
  const Rgba c{neon_color.r, neon_color.g, neon_color.b, 255};
  for (int i = 0; i < b; ++i) {
    fill_rectangle(canvas, {i, i, w - i - 1, i + 2}, c);
    fill_rectangle(canvas, {i, h - i - 2, w - i - 1, h - i - 1}, c);
    fill_rectangle(canvas, {i, i, i + 2, h - i - 1}, c);
    fill_rectangle(canvas, {w - i - 2, i, w - i - 1, h - i - 1}, c);
  }
  const int size = 2 * b;
  for (const auto& [ox, oy] : {std::pair{0, 0}, std::pair{w - size, 0}, std::pair{0, h - size},
                               std::pair{w - size, h - size}}) {
    for (int i = 0; i <= b; ++i) {
      outline_rectangle(canvas, {ox + i, oy + i, ox + size - i, oy + size - i}, c);
    }
  }
  return canvas;
}

}  // namespace

Raster add_neon_border(const base::Context& ctx, const Raster& image, int border_width,
                       Rgb neon_color) {
  try {
    return framed(image, border_width, neon_color);
  } catch (const std::exception& e) {
    ctx.log.error(std::string("خطا در اضافه کردن حاشیه نئونی: ") + e.what());
    return image;
  }
}

}  // namespace reelnest::imaging
