#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/imaging/poster_assets.h"
#include "core/imaging/raster.h"
#include "support/fake_http_server.h"

namespace reelnest::imaging::test_support {

// A w x h image in one colour.
Raster solid(int w, int h, Rgb colour);
Raster solid(int w, int h, Rgba colour);
std::string solid_jpeg(int w, int h, Rgb colour);

// A w x h image whose every byte differs from the one before it, the same on every run.
Raster varied(int w, int h, int bands);

// Assets with the system fonts, the watermark "reelnest.example" and a logo of 60 x 60 in
// `logo_colour` written into `resource_dir` (no logo when `with_logo` is false).
PosterAssets test_assets(const std::filesystem::path& resource_dir, bool with_logo = true,
                         Rgb logo_colour = {255, 0, 255});

// A fake-server answer carrying image bytes (or any bytes).
test::FakeRoute image_route(std::string body, bool drop = false);

// Saves the image as PNG under $REELNEST_TEST_OUTPUT (when set), for looking at it.
void keep_for_viewing(const Raster& image, const std::string& name);

// The number of pixels in the box (inclusive) that differ from `colour`.
int pixels_unlike(const Raster& image, int x0, int y0, int x1, int y1, Rgb colour);

// FNV-1a of the pixel bytes: a picture's pixels fixed by one number.
std::uint64_t fnv1a(const Raster& image);

}  // namespace reelnest::imaging::test_support
