#pragma once

#include <cstdint>
#include <vector>

namespace reelnest::imaging {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;
  bool operator==(const Rgba&) const = default;
};

// An 8-bit image in memory, rows top to bottom, channels interleaved. One channel is grey (or a
// mask), two grey with alpha, three RGB, four RGBA.
struct Raster {
  int width = 0;
  int height = 0;
  int bands = 0;
  std::vector<std::uint8_t> pixels;

  Raster() = default;
  Raster(int w, int h, int b, std::uint8_t fill = 0);

  std::uint8_t* at(int x, int y) {
    return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) *
                               static_cast<std::size_t>(bands);
  }
  const std::uint8_t* at(int x, int y) const {
    return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) *
                               static_cast<std::size_t>(bands);
  }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Rgb rgb(int x, int y) const;
  Rgba rgba(int x, int y) const;
};

// Colour (and, on four channels, alpha) in the order of the target's channels.
std::vector<std::uint8_t> ink_for(const Raster& target, Rgba colour);

// Moves every pixel of `target` under the coverage mask toward `ink` by the mask's value
// (0 leaves it, 255 replaces it). The mask's top-left corner goes to (x, y); it is clipped.
void paint_through_mask(Raster& target, const Raster& mask, int x, int y, Rgba colour);

// Sets every pixel of the inclusive span x0..x1 of row y to the colour, clipped to the image.
void fill_span(Raster& target, int y, int x0, int x1, Rgba colour);

// Pastes `source` with its top-left corner at (x, y). With a mask (one channel, the source's
// size) each pixel moves toward the source by the mask's value; without one it is copied.
// Source channels are converted to the target's layout (a missing alpha is opaque).
void paste(Raster& target, const Raster& source, int x, int y, const Raster* mask = nullptr);

// The image converted to `bands` channels: grey is spread to RGB, alpha dropped or made opaque.
Raster with_bands(const Raster& source, int bands);

// The box of w x h whose top-left corner is (x, y); parts outside the source are zero.
Raster crop(const Raster& source, int x, int y, int w, int h);

// One channel of the source (0-based).
Raster channel(const Raster& source, int band);

}  // namespace reelnest::imaging
