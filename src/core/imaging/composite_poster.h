#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/context.h"
#include "core/imaging/poster_studio.h"
#include "core/imaging/raster.h"
#include "core/store/json_text.h"

namespace reelnest::imaging {

inline constexpr int COMPOSITE_WIDTH = 2000;
inline constexpr int COMPOSITE_HEIGHT = 1500;

// Renders the 2024 x 1524 info poster (the finished main poster blown up and darkened behind,
// the second poster on the right, the facts and summary in a framed panel on the left, the
// branding, up to five further posters and four actor portraits along the bottom) and saves it
// as JPEG at `output_path`. Throws on failure, leaving no file behind.
Raster create_composite_poster(const base::Context& ctx, PosterStudio& studio,
                               const Raster& poster1_img, const Raster& poster2_img,
                               const store::Json& info_dict, std::string_view summary,
                               const std::filesystem::path& output_path,
                               const std::vector<std::string>& extra_posters_urls = {},
                               const std::optional<store::Json>& credits_data = std::nullopt);

// A fact's value as it is drawn, or nothing when the row is left out (absent, empty, zero, "-").
std::optional<std::string> fact_text(const store::Json& value);

// The summary split into lines no wider than `width` in the font (a longer word stands alone).
class PosterFont;
std::vector<std::string> wrap_summary(std::string_view summary, const PosterFont& font,
                                      double width);

}  // namespace reelnest::imaging
