#include "core/imaging/neon_border.h"

#include <exception>
#include <string>
#include <utility>

#include "core/imaging/shapes.h"

namespace reelnest::imaging {
namespace {

// The image on black, b pixels in from every side. Pixels are copied as they are: a
// transparent area shows what its colour channels hold.
Raster on_black(const Raster& image, int b) {
  const int w = image.width + 2 * b;
  const int h = image.height + 2 * b;
  if (image.bands != 3 || b < 0) {
    Raster canvas(w, h, 3, 0);
    paste(canvas, image, b, b);
    return canvas;
  }
  // Three channels: each byte written once, row by row, instead of cleared and then copied.
  Raster canvas;
  canvas.width = w;
  canvas.height = h;
  canvas.bands = 3;
  const std::size_t row = static_cast<std::size_t>(w) * 3;
  const std::size_t side = static_cast<std::size_t>(b) * 3;
  canvas.pixels.reserve(row * static_cast<std::size_t>(h));
  canvas.pixels.insert(canvas.pixels.end(), row * static_cast<std::size_t>(b), 0);
  for (int y = 0; y < image.height; ++y) {
    canvas.pixels.insert(canvas.pixels.end(), side, 0);
    canvas.pixels.insert(canvas.pixels.end(), image.at(0, y), image.at(0, y) + row - 2 * side);
    canvas.pixels.insert(canvas.pixels.end(), side, 0);
  }
  canvas.pixels.insert(canvas.pixels.end(), row * static_cast<std::size_t>(b), 0);
  return canvas;
}

Raster framed(const Raster& image, int b, Rgb neon_color) {
  Raster canvas = on_black(image, b);
  draw_neon_frame(canvas, b, neon_color);
  return canvas;
}

}  // namespace

void draw_neon_frame(Raster& canvas, int b, Rgb neon_color) {
  const int w = canvas.width;
  const int h = canvas.height;
  const Rgba c{neon_color.r, neon_color.g, neon_color.b, 255};
  if (b >= 1 && w > 4 * b + 2 && h > 4 * b + 2) {
    // What the bands and blocks below paint, row by row: b + 2 full rows at the top and b + 1
    // at the bottom; between them b + 2 pixels on the left and b + 1 on the right, widened to
    // the corner blocks' 2 b + 1 (clipped to 2 b on the right) beside them.
    for (int y = 0; y < h; ++y) {
      if (y <= b + 1 || y >= h - b - 1) {
        fill_span(canvas, y, 0, w - 1, c);
        continue;
      }
      const bool beside_block = y <= 2 * b || y >= h - 2 * b;
      fill_span(canvas, y, 0, beside_block ? 2 * b : b + 1, c);
      fill_span(canvas, y, beside_block ? w - 2 * b : w - b - 1, w - 1, c);
    }
    return;
  }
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
}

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
