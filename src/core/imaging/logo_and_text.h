#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/context.h"
#include "core/imaging/poster_assets.h"
#include "core/imaging/raster.h"

namespace reelnest::imaging {

struct LogoSize {
  int width = 60;
  int height = 60;
};

// A branded, framed copy of the poster: the logo in a corner ("top-right", "top-left",
// "bottom-right", "bottom-left"; anything else counts as top-left), the watermark text and the
// brand line centred under it in neon-outlined text, then the neon frame. A logo that cannot be
// drawn is left out; any other failure returns the input unchanged (both logged at ERROR).
Raster add_logo_and_text(const base::Context& ctx, const PosterAssets& assets, RandomEngine& random,
                         const Raster& image, const std::optional<std::filesystem::path>& logo_path,
                         const std::optional<std::string>& logo_text,
                         std::string_view position = "top-right", LogoSize size = {});

// The same branding without the frame; nothing when it failed (logged at ERROR).
std::optional<Raster> draw_logo_and_text(const base::Context& ctx, const PosterAssets& assets,
                                         RandomEngine& random, const Raster& image,
                                         const std::optional<std::filesystem::path>& logo_path,
                                         const std::optional<std::string>& logo_text,
                                         std::string_view position = "top-right",
                                         LogoSize size = {});

// The logo's top-left corner for a logo of `size` in that corner of a w x h image.
struct Point {
  int x;
  int y;
};
Point logo_position(std::string_view position, int w, int h, LogoSize size);

}  // namespace reelnest::imaging
