/*
 * Builds small synthetic images, as rasters, JPEG bytes or server answers, and checks results by
 * counting pixels or hashing them. The pixel content depends only on the arguments, so expected
 * values can be fixed in tests.
 */
#include "support/imaging_test_support.h"

#include <cstdlib>

#include "core/imaging/image_codec.h"
#include "core/store/atomic_file.h"

namespace reelnest::imaging::test_support {

Raster solid(int w, int h, Rgb colour) {
  Raster image(w, h, 3);
  // Only the first row is filled pixel by pixel; the others are copies of it, so the image needs
  // at least one row and one column.
  fill_span(image, 0, 0, w - 1, {colour.r, colour.g, colour.b, 255});
  for (int y = 1; y < h; ++y) {
    std::copy(image.at(0, 0), image.at(0, 1), image.at(0, y));
  }
  return image;
}

Raster solid(int w, int h, Rgba colour) {
  Raster image(w, h, 4);
  for (int y = 0; y < h; ++y) {
    fill_span(image, y, 0, w - 1, colour);
  }
  return image;
}

std::string solid_jpeg(int w, int h, Rgb colour) {
  return encode_jpeg(solid(w, h, colour), 95);
}

Raster varied(int w, int h, int bands) {
  Raster image(w, h, bands);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    // Neighbouring bytes differ by 37, or by 38 where i / 7 steps up, modulo 256, so they are
    // never equal: byte 6 is 222 and byte 7 is 260 % 256 = 4.
    image.pixels[i] = static_cast<std::uint8_t>((i * 37 + i / 7) % 256);
  }
  return image;
}

PosterAssets test_assets(const std::filesystem::path& resource_dir, bool with_logo,
                         Rgb logo_colour) {
  if (with_logo) {
    // The logo has to be in the folder before the assets are loaded from it.
    store::write_file_atomically(resource_dir / "i.png", encode_png(solid(60, 60, logo_colour)));
  }
  return load_poster_assets(resource_dir, "reelnest.example");
}

test::FakeRoute image_route(std::string body, bool drop) {
  test::FakeRoute route;
  route.body = std::move(body);
  route.content_type = "image/jpeg";
  route.drop = drop;
  return route;
}

void keep_for_viewing(const Raster& image, const std::string& name) {
  if (const char* dir = std::getenv("REELNEST_TEST_OUTPUT"); dir != nullptr && *dir != '\0') {
    store::write_file_atomically(std::filesystem::path(dir) / (name + ".png"), encode_png(image));
  }
}

int pixels_unlike(const Raster& image, int x0, int y0, int x1, int y1, Rgb colour) {
  int count = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      count += image.rgb(x, y) == colour ? 0 : 1;
    }
  }
  return count;
}

// Only the bytes are hashed, not width, height or bands, so two shapes holding the same byte
// sequence give the same number. The multiplication wraps modulo 2^64 by design.
std::uint64_t fnv1a(const Raster& image) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint8_t v : image.pixels) {
    hash = (hash ^ v) * 1099511628211ull;
  }
  return hash;
}

}  // namespace reelnest::imaging::test_support
