/*
 * Builds the folder silhouette from two filled rounded rectangles, a body and a tab, and saves it
 * as PNG only where no file exists, so a mask already on disk is kept whatever its size.
 */
#include "core/imaging/folder_mask.h"

#include "core/imaging/image_codec.h"
#include "core/imaging/image_file.h"
#include "core/imaging/shapes.h"

namespace reelnest::imaging {

Raster draw_folder_mask(int width, int height) {
  Raster mask(width, height, 1, 0);
  const Rgba inside{255, 255, 255, 255};
  fill_rounded_rectangle(mask, {0, static_cast<int>(0.18 * height), width, height},
                         static_cast<int>(0.12 * height), inside);
  // At 400 x 400 the tab runs from x 32 to 252 and down to 88, past the body's top at 72, so the
  // shapes overlap. layout_tab_title repeats these fractions to place the title; change both
  // together.
  const int tab_width = static_cast<int>(0.55 * width);
  const int tab_height = static_cast<int>(0.22 * height);
  const int tab_left = static_cast<int>(0.08 * width);
  fill_rounded_rectangle(mask, {tab_left, 0, tab_left + tab_width, tab_height},
                         static_cast<int>(0.08 * height), inside);
  return mask;
}

void create_folder_mask_png(const std::filesystem::path& mask_path, int width, int height) {
  if (std::filesystem::exists(mask_path)) {
    return;
  }
  write_image_file(mask_path, encode_png(draw_folder_mask(width, height)));
}

}  // namespace reelnest::imaging
