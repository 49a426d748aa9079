#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/context.h"
#include "core/imaging/folder_mask.h"
#include "core/imaging/placed_text.h"
#include "core/imaging/poster_assets.h"
#include "core/imaging/raster.h"
#include "core/imaging/text_fitting.h"

namespace reelnest::imaging {

inline constexpr Rgb DUB_CORNER_COLOR{255, 204, 0};
inline constexpr Rgb SUB_CORNER_COLOR{220, 40, 40};

// The icon image at the mask's size: the poster squeezed into the folder silhouette, the
// title's first 18 characters on the tab, the corner triangle in the dub ("dub") or sub ("sub")
// colour (no triangle for any other mode). Throws on failure.
Raster folder_icon_image(const PosterAssets& assets, const Raster& poster, const Raster& mask,
                         const std::optional<std::string>& title_text,
                         std::string_view dubsub_mode);

// The title's first 18 characters as the tab shows them on an icon of width x height: centred
// on the tab, moved right of the dub/sub corner triangle when there is one, drawn smaller to
// keep within the tab, then cut with "…".
PlacedText layout_tab_title(FontSizes& fonts, const std::string& title, int width, int height,
                            bool corner_mark);

// The ICO file's bytes for the poster's pixels (the finished poster as it is saved, before its
// JPEG encoding: the icon needs no decode of the file), the silhouette as
// create_folder_icon_from_poster reads it. Logs the error and answers nothing on failure.
std::optional<std::string> folder_icon_from_poster_pixels(
    const base::Context& ctx, const PosterAssets& assets, const Raster& poster,
    const std::filesystem::path& mask_path = FOLDER_MASK_FILE,
    const std::optional<std::string>& title_text = std::nullopt, std::string_view dubsub_mode = {});

// Writes that icon at `icon_path`, replacing any file there. Logs the error and returns false on
// failure.
bool create_folder_icon_from_pixels(const base::Context& ctx, const PosterAssets& assets,
                                    const Raster& poster, const std::filesystem::path& icon_path,
                                    const std::filesystem::path& mask_path = FOLDER_MASK_FILE,
                                    const std::optional<std::string>& title_text = std::nullopt,
                                    std::string_view dubsub_mode = {});

// The ICO file's bytes for the encoded poster `poster_bytes` (as its file holds them), the
// silhouette as create_folder_icon_from_poster reads it. Logs the error and answers nothing on
// failure.
std::optional<std::string> folder_icon_from_poster_bytes(
    const base::Context& ctx, const PosterAssets& assets, std::string_view poster_bytes,
    const std::filesystem::path& mask_path = FOLDER_MASK_FILE,
    const std::optional<std::string>& title_text = std::nullopt, std::string_view dubsub_mode = {});

// Turns the poster file into the ICO file at `icon_path`. The silhouette is read from
// `mask_path`, which is drawn there first when missing. Logs the error and returns false on
// failure.
bool create_folder_icon_from_poster(const base::Context& ctx, const PosterAssets& assets,
                                    const std::filesystem::path& poster_path,
                                    const std::filesystem::path& icon_path,
                                    const std::filesystem::path& mask_path = FOLDER_MASK_FILE,
                                    const std::optional<std::string>& title_text = std::nullopt,
                                    std::string_view dubsub_mode = {});

}  // namespace reelnest::imaging
