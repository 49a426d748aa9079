/*
 * Holds, converts and composites 8-bit images of one to four interleaved channels. Painting and
 * pasting first clip the placed image to the target, counting in the coordinates of the mask or
 * source, and then mix bytes with one rounding blend. Layouts that differ meet in RGBA: a pixel is
 * read into it and written out in the target's channels. Cropping is a paste at a negated offset,
 * so it relies on the same clipping. Pixel addresses are computed without bounds checks, so the
 * clipping must come first.
 */
#include "core/imaging/raster.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace reelnest::imaging {
namespace {

std::size_t pixel_count(int w, int h) {
  // Must precede the casts, which would turn a negative side into a huge unsigned one.
  if (w < 0 || h < 0) {
    throw std::invalid_argument("negative image size");
  }
  return static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
}

// Adding 127 before the division rounds to the nearest value: 100 over 0 at weight 129 gives
// (12900 + 127) / 255 = 51, where plain truncation gives 50. The weight must not exceed 255, or
// 255u - weight wraps around.
std::uint8_t blend(std::uint8_t below, std::uint8_t above, unsigned weight) {
  return static_cast<std::uint8_t>((above * weight + below * (255u - weight) + 127u) / 255u);
}

// Reads the pixel at `p` of a `bands`-channel image as RGBA.
Rgba read_rgba(const std::uint8_t* p, int bands) {
  switch (bands) {
    case 1:
      return {p[0], p[0], p[0], 255};
    case 2:
      return {p[0], p[0], p[0], p[1]};
    case 3:
      return {p[0], p[1], p[2], 255};
    default:
      return {p[0], p[1], p[2], p[3]};
  }
}

// Grey layouts store the red value alone, with no mix of the three colours, and alpha is dropped
// where the layout has no place for it.
void write_rgba(std::uint8_t* p, int bands, Rgba c) {
  switch (bands) {
    case 1:
      p[0] = c.r;
      break;
    case 2:
      p[0] = c.r;
      p[1] = c.a;
      break;
    case 3:
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      break;
    default:
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
  }
}

// The part of a mask that lands on the picture, in mask coordinates, ends exclusive.
struct MaskWindow {
  int x0, y0, x1, y1;
};

// paint_through_mask for the common case, a colour picture and a grey mask, with `box` (mask
// coordinates, end exclusive) already clipped to the picture. A full weight gives the ink
// itself, as blend does.
void paint_rgb_through_grey(Raster& target, const Raster& mask, int x, int y, MaskWindow box,
                            Rgba colour) {
  for (int my = box.y0; my < box.y1; ++my) {
    const std::uint8_t* m = mask.at(box.x0, my);
    std::uint8_t* p = target.at(x + box.x0, y + my);
    // The mask has one byte per pixel and the picture three, so the pointers advance by different
    // steps.
    for (int mx = box.x0; mx < box.x1; ++mx, ++m, p += 3) {
      const unsigned weight = *m;
      if (weight == 0) {
        continue;
      }
      if (weight == 255) {
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
        continue;
      }
      p[0] = blend(p[0], colour.r, weight);
      p[1] = blend(p[1], colour.g, weight);
      p[2] = blend(p[2], colour.b, weight);
    }
  }
}

}  // namespace

Raster::Raster(int w, int h, int b, std::uint8_t fill)
    : width(w), height(h), bands(b), pixels(pixel_count(w, h) * static_cast<std::size_t>(b), fill) {
  if (b < 1 || b > 4) {
    throw std::invalid_argument("an image has one to four channels");
  }
}

// Alpha is dropped, not multiplied in. The position must lie inside the image.
Rgb Raster::rgb(int x, int y) const {
  const Rgba c = read_rgba(at(x, y), bands);
  return {c.r, c.g, c.b};
}

Rgba Raster::rgba(int x, int y) const {
  return read_rgba(at(x, y), bands);
}

std::vector<std::uint8_t> ink_for(const Raster& target, Rgba colour) {
  std::vector<std::uint8_t> ink(static_cast<std::size_t>(target.bands));
  write_rgba(ink.data(), target.bands, colour);
  return ink;
}

void paint_through_mask(Raster& target, const Raster& mask, int x, int y, Rgba colour) {
  const std::vector<std::uint8_t> ink = ink_for(target, colour);
  const int bands = target.bands;
  // With y = -3, a mask 10 high and a target 5 high, the range is 3 to 8: mask rows 3..7 land on
  // target rows 0..4.
  const int y_begin = std::max(0, -y);
  const int y_end = std::min(mask.height, target.height - y);
  const int x_begin = std::max(0, -x);
  const int x_end = std::min(mask.width, target.width - x);
  // The fast path forms row pointers before it tests the columns, so an empty column range goes to
  // the loop below, which then does nothing.
  if (bands == 3 && mask.bands == 1 && x_begin < x_end) {
    paint_rgb_through_grey(target, mask, x, y, {x_begin, y_begin, x_end, y_end}, colour);
    return;
  }
  for (int my = y_begin; my < y_end; ++my) {
    const std::uint8_t* m = mask.at(0, my);
    for (int mx = x_begin; mx < x_end; ++mx) {
      const unsigned weight =
          m[static_cast<std::size_t>(mx) * static_cast<std::size_t>(mask.bands)];
      if (weight == 0) {
        continue;
      }
      std::uint8_t* p = target.at(x + mx, y + my);
      for (int b = 0; b < bands; ++b) {
        // Alpha is blended like any other channel, toward the ink's own alpha.
        p[b] = blend(p[b], ink[static_cast<std::size_t>(b)], weight);
      }
    }
  }
}

void fill_span(Raster& target, int y, int x0, int x1, Rgba colour) {
  if (y < 0 || y >= target.height) {
    return;
  }
  x0 = std::max(x0, 0);
  x1 = std::min(x1, target.width - 1);
  // True for a span wholly outside the image or given backwards.
  if (x0 > x1) {
    return;
  }
  std::uint8_t* span = target.at(x0, y);
  const std::size_t size =
      static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(target.bands);
  write_rgba(span, target.bands, colour);
  // The first pixel, then the filled part copied after itself until the span is full.
  for (std::size_t filled = static_cast<std::size_t>(target.bands); filled < size;) {
    // Five RGB pixels make 15 bytes, filled as 3, 6, 12, 15. A copy is never longer than the
    // filled part, so the two ranges don't overlap, as memcpy requires.
    const std::size_t copied = std::min(filled, size - filled);
    std::memcpy(span + filled, span, copied);
    filled += copied;
  }
}

void paste(Raster& target, const Raster& source, int x, int y, const Raster* mask) {
  if (mask != nullptr && (mask->width != source.width || mask->height != source.height)) {
    throw std::invalid_argument("the paste mask does not match the image");
  }
  const int y_begin = std::max(0, -y);
  const int y_end = std::min(source.height, target.height - y);
  const int x_begin = std::max(0, -x);
  const int x_end = std::min(source.width, target.width - x);
  // Without this return, a negative width would wrap to a huge row_bytes below.
  if (x_begin >= x_end) {
    return;
  }
  const int bands = target.bands;
  const auto row_bytes =
      static_cast<std::size_t>(x_end - x_begin) * static_cast<std::size_t>(bands);
  std::vector<std::uint8_t> converted;
  for (int sy = y_begin; sy < y_end; ++sy) {
    std::uint8_t* p = target.at(x + x_begin, y + sy);
    const std::uint8_t* s = source.at(x_begin, sy);
    // The copies and blends below pair bytes one to one, so the row must already be in the
    // target's layout.
    if (source.bands != bands) {
      converted.resize(row_bytes);
      for (int sx = 0; sx < x_end - x_begin; ++sx) {
        write_rgba(
            converted.data() + static_cast<std::size_t>(sx) * static_cast<std::size_t>(bands),
            bands,
            read_rgba(s + static_cast<std::size_t>(sx) * static_cast<std::size_t>(source.bands),
                      source.bands));
      }
      s = converted.data();
    }
    if (mask == nullptr) {
      std::copy(s, s + row_bytes, p);
      continue;
    }
    const std::uint8_t* m = mask->at(x_begin, sy);
    const int count = x_end - x_begin;
    // The mask is indexed by sx while p and s move, so each branch must advance all three by the
    // same number of pixels.
    for (int sx = 0; sx < count;) {
      const unsigned weight = m[sx];
      // Blending at these weights gives exactly the source or the target byte, so the shortcut
      // doesn't change the result.
      if (weight == 255 || weight == 0) {
        // A run of full or empty weights: copied at once, or left.
        int end = sx + 1;
        while (end < count && m[end] == weight) {
          ++end;
        }
        const auto run = static_cast<std::size_t>(end - sx) * static_cast<std::size_t>(bands);
        if (weight == 255) {
          std::copy(s, s + run, p);
        }
        p += run;
        s += run;
        sx = end;
        continue;
      }
      for (int b = 0; b < bands; ++b) {
        p[b] = blend(p[b], s[b], weight);
      }
      p += bands;
      s += bands;
      ++sx;
    }
  }
}

Raster with_bands(const Raster& source, int bands) {
  if (source.bands == bands) {
    return source;
  }
  Raster result(source.width, source.height, bands);
  const std::size_t count = pixel_count(source.width, source.height);
  // Rows have no padding, so the image can be walked as one run of pixels.
  for (std::size_t i = 0; i < count; ++i) {
    write_rgba(
        result.pixels.data() + i * static_cast<std::size_t>(bands), bands,
        read_rgba(source.pixels.data() + i * static_cast<std::size_t>(source.bands), source.bands));
  }
  return result;
}

Raster crop(const Raster& source, int x, int y, int w, int h) {
  Raster result(w, h, source.bands, 0);
  // With x = 5, source column 5 lands on column 0; a negative x leaves a zero margin at the left.
  paste(result, source, -x, -y);
  return result;
}

Raster channel(const Raster& source, int band) {
  Raster result(source.width, source.height, 1);
  const std::size_t count = pixel_count(source.width, source.height);
  for (std::size_t i = 0; i < count; ++i) {
    // The band must be below the source's channel count. For band 3 of RGBA, pixel 2 is read from
    // byte 2 * 4 + 3 = 11.
    result.pixels[i] =
        source.pixels[i * static_cast<std::size_t>(source.bands) + static_cast<std::size_t>(band)];
  }
  return result;
}

}  // namespace reelnest::imaging
