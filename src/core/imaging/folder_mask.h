#pragma once

#include <filesystem>

#include "core/imaging/raster.h"

namespace reelnest::imaging {

inline constexpr const char* FOLDER_MASK_FILE = "folder_mask.png";
inline constexpr int FOLDER_MASK_SIZE = 400;

// The folder silhouette as a one-channel mask: 255 inside (the body from 18 % of the height
// down, the tab at the top left), 0 outside.
Raster draw_folder_mask(int width = FOLDER_MASK_SIZE, int height = FOLDER_MASK_SIZE);

// Saves the silhouette as PNG at `mask_path` unless a file is there already. Throws on failure.
void create_folder_mask_png(const std::filesystem::path& mask_path = FOLDER_MASK_FILE,
                            int width = FOLDER_MASK_SIZE, int height = FOLDER_MASK_SIZE);

}  // namespace reelnest::imaging
