// Pictures for the image benchmarks that cost what real posters cost: a flat colour decodes,
// resizes and compresses much faster than a photograph, so the inputs carry gradients, edges
// and grain, and the logo is the size of the program's own, with a transparent surround.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "core/imaging/image_codec.h"
#include "core/imaging/raster.h"
#include "core/store/atomic_file.h"

namespace reelnest::imaging::bench {

inline Raster photo_like(int w, int h, std::uint32_t seed) {
  Raster image(w, h, 3);
  std::uint32_t state = seed * 2654435761u + 1u;
  const double phase = seed % 7;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      state = state * 1664525u + 1013904223u;
      const int grain = static_cast<int>(state >> 28) - 8;
      const double fx = static_cast<double>(x) / w;
      const double fy = static_cast<double>(y) / h;
      const bool stripe = ((x / 37 + y / 53 + static_cast<int>(seed)) % 5) == 0;
      const double wave = std::sin(fx * 9.0 + phase) * std::cos(fy * 7.0 - phase);
      const double r = 120 + 90 * wave + (stripe ? 40 : 0);
      const double g = 100 + 80 * fy + 40 * std::sin(fx * 23.0);
      const double b = 140 - 70 * fx + (stripe ? -50 : 0);
      std::uint8_t* p = image.at(x, y);
      p[0] = static_cast<std::uint8_t>(std::clamp(r + grain, 0.0, 255.0));
      p[1] = static_cast<std::uint8_t>(std::clamp(g + grain, 0.0, 255.0));
      p[2] = static_cast<std::uint8_t>(std::clamp(b + grain, 0.0, 255.0));
    }
  }
  return image;
}

inline std::string photo_like_jpeg(int w, int h, std::uint32_t seed) {
  return encode_jpeg(photo_like(w, h, seed), 90);
}

// A 256 x 256 logo: an opaque ring with soft edges on a transparent square.
inline Raster logo_like() {
  Raster logo(256, 256, 4, 0);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const double d = std::hypot(x - 127.5, y - 127.5);
      const double edge = std::clamp(std::min(d - 60.0, 120.0 - d), 0.0, 1.0);
      std::uint8_t* p = logo.at(x, y);
      p[0] = 240;
      p[1] = static_cast<std::uint8_t>(x);
      p[2] = static_cast<std::uint8_t>(y);
      p[3] = static_cast<std::uint8_t>(edge * 255.0);
    }
  }
  return logo;
}

inline void write_logo(const std::filesystem::path& resource_dir) {
  store::write_file_atomically(resource_dir / "i.png", encode_png(logo_like()));
}

}  // namespace reelnest::imaging::bench
