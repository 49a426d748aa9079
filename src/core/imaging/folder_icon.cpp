#include "core/imaging/folder_icon.h"

#include <cmath>
#include <exception>

#include "core/imaging/ico_file.h"
#include "core/imaging/image_codec.h"
#include "core/imaging/image_file.h"
#include "core/imaging/persian_text.h"
#include "core/imaging/poster_font.h"
#include "core/imaging/shapes.h"
#include "core/imaging/text_drawing.h"

namespace reelnest::imaging {
namespace {

constexpr std::size_t TITLE_CHARACTERS = 18;
constexpr int TITLE_FONT_SIZE = 38;

// The saved mask, or (when it is missing and cannot be saved) one drawn in memory: an icon does
// not fail only because the working directory is not writable.
Raster folder_mask(const base::Context& ctx, const std::filesystem::path& mask_path) {
  if (!std::filesystem::exists(mask_path)) {
    try {
      create_folder_mask_png(mask_path, FOLDER_MASK_SIZE, FOLDER_MASK_SIZE);
    } catch (const std::exception& e) {
      ctx.log.warning(std::string("ماسک پوشه ذخیره نشد و در حافظه ساخته شد: ") + e.what());
      return draw_folder_mask(FOLDER_MASK_SIZE, FOLDER_MASK_SIZE);
    }
  }
  return with_bands(read_image_file(mask_path), 1);
}

void draw_tab_title(Raster& icon, const PosterAssets& assets, const std::string& title) {
  const std::u32string characters = code_points_of(title);
  const std::string shown =
      utf8_of_code_points(std::u32string_view(characters).substr(0, TITLE_CHARACTERS));
  const PosterFont font(assets, TITLE_FONT_SIZE);
  const int tab_width = static_cast<int>(0.55 * icon.width);
  const int tab_left = static_cast<int>(0.08 * icon.width);
  const int x = centred_left(tab_left, tab_width, font.measure(shown));
  const int y = static_cast<int>(0.04 * icon.height);
  const TextCoverage coverage = font.render(shown);
  draw_coverage(icon, coverage, x + 2, y + 2, {0, 0, 0, 180});
  draw_coverage(icon, coverage, x, y, {255, 255, 255, 255});
}

}  // namespace

Raster folder_icon_image(const PosterAssets& assets, const Raster& poster, const Raster& mask,
                         const std::optional<std::string>& title_text,
                         std::string_view dubsub_mode) {
  // Resizing before adding the alpha gives the same pixels for fewer channels.
  const Raster squeezed = with_bands(resize_exact(poster, mask.width, mask.height), 4);
  Raster icon(mask.width, mask.height, 4, 0);
  paste(icon, squeezed, 0, 0, &mask);
  if (title_text) {
    draw_tab_title(icon, assets, *title_text);
  }
  const int leg = static_cast<int>(0.32 * icon.width);
  if (dubsub_mode == "dub") {
    fill_corner_triangle(icon, leg, {DUB_CORNER_COLOR.r, DUB_CORNER_COLOR.g, DUB_CORNER_COLOR.b});
  } else if (dubsub_mode == "sub") {
    fill_corner_triangle(icon, leg, {SUB_CORNER_COLOR.r, SUB_CORNER_COLOR.g, SUB_CORNER_COLOR.b});
  }
  return icon;
}

bool create_folder_icon_from_poster(const base::Context& ctx, const PosterAssets& assets,
                                    const std::filesystem::path& poster_path,
                                    const std::filesystem::path& icon_path,
                                    const std::filesystem::path& mask_path,
                                    const std::optional<std::string>& title_text,
                                    std::string_view dubsub_mode) {
  try {
    const Raster mask = folder_mask(ctx, mask_path);
    const Raster icon =
        folder_icon_image(assets, read_image_file(poster_path), mask, title_text, dubsub_mode);
    write_image_file(icon_path, encode_ico(icon));
    return true;
  } catch (const std::exception& e) {
    ctx.log.error(std::string("خطا در ساخت آیکون پوشه: ") + e.what());
    return false;
  }
}

}  // namespace reelnest::imaging
