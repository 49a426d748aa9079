/*
 * Builds a folder icon from a poster: the poster is squeezed to the mask's size, pasted through
 * the mask, given an optional title and corner triangle, and encoded as ICO. The entry points
 * differ in taking pixels, encoded bytes or a path, and in returning the ICO or writing it. They
 * log a std::exception and report it as an empty optional or false, while folder_icon_image lets
 * it through to them. The mask is fetched first because its size sets the size of everything
 * drawn.
 */
#include "core/imaging/folder_icon.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "core/imaging/ico_file.h"
#include "core/imaging/image_codec.h"
#include "core/imaging/image_file.h"
#include "core/imaging/persian_text.h"
#include "core/imaging/poster_font.h"
#include "core/imaging/shapes.h"
#include "core/imaging/text_drawing.h"
#include "core/imaging/text_fitting.h"
#include "core/store/atomic_file.h"

namespace reelnest::imaging {
namespace {

constexpr std::size_t TITLE_CHARACTERS = 18;
constexpr int TITLE_FONT_SIZE = 38;
// Half size still reads on the 256-pixel icon and lets a two-word title clear the corner mark.
constexpr double TITLE_MIN_SCALE = 0.5;

// The saved mask, decoded once for the run, or (when it is missing and cannot be saved) one drawn
// in memory: an icon does not fail only because the working directory is not writable.
std::shared_ptr<const Raster> folder_mask(const base::Context& ctx, PictureCache& pictures,
                                          const std::filesystem::path& mask_path) {
  // A mask file already there is used whatever its size, and the icon takes that size;
  // FOLDER_MASK_SIZE applies only to a mask drawn here.
  if (!std::filesystem::exists(mask_path)) {
    try {
      create_folder_mask_png(mask_path, FOLDER_MASK_SIZE, FOLDER_MASK_SIZE);
    } catch (const std::exception& e) {
      ctx.log.warning(std::string("ماسک پوشه ذخیره نشد و در حافظه ساخته شد: ") + e.what());
      return std::make_shared<const Raster>(draw_folder_mask(FOLDER_MASK_SIZE, FOLDER_MASK_SIZE));
    }
  }
  return pictures.picture(mask_path, 1);
}

void draw_tab_title(Raster& icon, const PosterAssets& assets, const std::string& title,
                    bool corner_mark) {
  FontSizes fonts(assets);
  const PlacedText placed = layout_tab_title(fonts, title, icon.width, icon.height, corner_mark);
  // The dark copy, two pixels right and down, goes first so that the white text lies over it as
  // over a shadow.
  draw_coverage(icon, placed.coverage, placed.x + 2, placed.y + 2, {0, 0, 0, 180});
  draw_coverage(icon, placed.coverage, placed.x, placed.y, {255, 255, 255, 255});
}

}  // namespace

// Tries font sizes from the largest down and returns the first whose ink ends within the tab; only
// when none fits is the text cut. Both limits depend on how high the ink starts, so each candidate
// is placed before it is judged.
PlacedText layout_tab_title(FontSizes& fonts, const std::string& title, int width, int height,
                            bool corner_mark) {
  // Cutting by code points rather than bytes keeps multi-byte UTF-8 characters whole; a title
  // shorter than the limit passes unchanged.
  const std::u32string characters = code_points_of(title);
  const std::string shown =
      utf8_of_code_points(std::u32string_view(characters).substr(0, TITLE_CHARACTERS));
  // The tab and triangle scale with the icon: at 400x400 the tab starts at 32 and is 220 wide, the
  // leg is 128, y is 16, and the margin and corner radius below are 4 and 32.
  const int tab_width = static_cast<int>(0.55 * width);
  const int tab_left = static_cast<int>(0.08 * width);
  const int leg = static_cast<int>(0.32 * width);
  const int y = static_cast<int>(0.04 * height);
  // Inside the tab's rounded corners, and clear of the corner triangle (x + y <= leg) when
  // there is one: the ink's top-left corner decides, since the rest lies right of and below it.
  const int margin = std::max(1, width / 100);
  // The tab's top right corner is rounded: the ink's top row meets the curve first.
  const int corner_radius = static_cast<int>(0.08 * height);
  // Last column the ink may reach when its top row is ink_top, from the circle of the rounded
  // corner. At 400x400, ink starting at row 16 has dy 16 and dx 27, so the limit is 32 + 220 - 32
  // + 27 - 4 = 243; from row 32 down it is 248. The inner max keeps the square root's argument
  // from going negative for ink above row 0.
  const auto right_at = [&](int ink_top) {
    const int dy = std::max(0, corner_radius - ink_top);
    const double dx = std::sqrt(std::max(0, corner_radius * corner_radius - dy * dy));
    return tab_left + tab_width - corner_radius + static_cast<int>(dx) - margin;
  };
  // Centres the text by its advance, then moves it right if its ink starts too far left. The
  // shortfall is measured on the ink box but added to x, because ink need not begin exactly at x.
  const auto placed_at = [&](const PosterFont& font, const std::string& text) {
    const double advance = font.measure(text);
    PlacedText placed = place_text(font, text, centred_left(tab_left, tab_width, advance), y);
    // The triangle narrows downwards, so lower ink may start further left: with leg 128 and margin
    // 4, ink starting at row 20 must begin at column 112 or later, against 36 without a mark.
    const int leftmost =
        corner_mark ? std::max(tab_left + margin, leg + margin - placed.box.y0) : tab_left + margin;
    if (placed.box.x0 < leftmost) {
      placed = place_text(font, text, placed.x + leftmost - placed.box.x0, y);
    }
    return placed;
  };
  const int min_size = static_cast<int>(std::ceil(TITLE_FONT_SIZE * TITLE_MIN_SCALE));
  // Runs from 38 down to 19, so the first size that fits is also the largest.
  for (int size = TITLE_FONT_SIZE; size >= min_size; --size) {
    PlacedText placed = placed_at(fonts.at(size), shown);
    if (placed.box.x1 <= right_at(placed.box.y0)) {
      return placed;
    }
  }
  // Still too wide at the smallest size: cut with "…" to the room left of the tab's end.
  const PosterFont& smallest = fonts.at(min_size);
  const PlacedText probe = placed_at(smallest, shown);
  // Both end columns count, hence the + 1: ink from column 112 to 243 has 132 pixels. The cut text
  // is then placed afresh, since its shorter advance centres differently.
  const double room = right_at(probe.box.y0) - probe.box.x0 + 1;
  return placed_at(smallest, cut_with_ellipsis(smallest, shown, room, false));
}

Raster folder_icon_image(const PosterAssets& assets, const Raster& poster, const Raster& mask,
                         const std::optional<std::string>& title_text,
                         std::string_view dubsub_mode) {
  // Resizing before adding the alpha gives the same pixels for fewer channels; the paste adds
  // the opaque alpha row by row as it copies.
  const Raster squeezed = resize_exact(poster, mask.width, mask.height);
  Raster icon(mask.width, mask.height, 4, 0);
  paste(icon, squeezed, 0, 0, &mask);
  if (title_text) {
    // The triangle is painted after the title, so the layout is told about it beforehand and
    // leaves the corner free.
    draw_tab_title(icon, assets, *title_text, dubsub_mode == "dub" || dubsub_mode == "sub");
  }
  // Must stay the same share of the width as leg in layout_tab_title, or the title would no longer
  // clear the triangle.
  const int leg = static_cast<int>(0.32 * icon.width);
  if (dubsub_mode == "dub") {
    fill_corner_triangle(icon, leg, {DUB_CORNER_COLOR.r, DUB_CORNER_COLOR.g, DUB_CORNER_COLOR.b});
  } else if (dubsub_mode == "sub") {
    fill_corner_triangle(icon, leg, {SUB_CORNER_COLOR.r, SUB_CORNER_COLOR.g, SUB_CORNER_COLOR.b});
  }
  return icon;
}

std::optional<std::string> folder_icon_from_poster_pixels(
    const base::Context& ctx, const PosterAssets& assets, const Raster& poster,
    const std::filesystem::path& mask_path, const std::optional<std::string>& title_text,
    std::string_view dubsub_mode) {
  try {
    // Fetched inside the try so that an unreadable mask is logged like any other failure.
    // assets.pictures is dereferenced here, so the caller has to supply it.
    const std::shared_ptr<const Raster> mask = folder_mask(ctx, *assets.pictures, mask_path);
    return encode_ico(folder_icon_image(assets, poster, *mask, title_text, dubsub_mode));
  } catch (const std::exception& e) {
    ctx.log.error(std::string("خطا در ساخت آیکون پوشه: ") + e.what());
    return std::nullopt;
  }
}

bool create_folder_icon_from_pixels(const base::Context& ctx, const PosterAssets& assets,
                                    const Raster& poster, const std::filesystem::path& icon_path,
                                    const std::filesystem::path& mask_path,
                                    const std::optional<std::string>& title_text,
                                    std::string_view dubsub_mode) {
  const std::optional<std::string> icon =
      folder_icon_from_poster_pixels(ctx, assets, poster, mask_path, title_text, dubsub_mode);
  // The cause was logged where the icon was built, so nothing is logged again; the try below
  // covers only the writing.
  if (!icon) {
    return false;
  }
  try {
    write_image_file(icon_path, *icon);
    return true;
  } catch (const std::exception& e) {
    ctx.log.error(std::string("خطا در ساخت آیکون پوشه: ") + e.what());
    return false;
  }
}

std::optional<std::string> folder_icon_from_poster_bytes(
    const base::Context& ctx, const PosterAssets& assets, std::string_view poster_bytes,
    const std::filesystem::path& mask_path, const std::optional<std::string>& title_text,
    std::string_view dubsub_mode) {
  try {
    const std::shared_ptr<const Raster> mask = folder_mask(ctx, *assets.pictures, mask_path);
    // The mask's size bounds the decode from below: for a 400x400 mask, a 2000x3000 poster with 3
    // bands is reduced by 5 to 400x600 and then squeezed to 400x400. A poster within
    // REDUCE_PAST_BYTES is decoded whole.
    return encode_ico(folder_icon_image(
        assets, decode_image(poster_bytes, drawn_at_least({mask->width, mask->height})), *mask,
        title_text, dubsub_mode));
  } catch (const std::exception& e) {
    ctx.log.error(std::string("خطا در ساخت آیکون پوشه: ") + e.what());
    return std::nullopt;
  }
}

bool create_folder_icon_from_poster(const base::Context& ctx, const PosterAssets& assets,
                                    const std::filesystem::path& poster_path,
                                    const std::filesystem::path& icon_path,
                                    const std::filesystem::path& mask_path,
                                    const std::optional<std::string>& title_text,
                                    std::string_view dubsub_mode) {
  try {
    // A failed read or write is logged by this function's own catch, whereas decoding and drawing
    // errors are logged inside the call below and arrive as an empty optional.
    const std::string poster = store::read_whole_file(poster_path);
    const std::optional<std::string> icon =
        folder_icon_from_poster_bytes(ctx, assets, poster, mask_path, title_text, dubsub_mode);
    if (!icon) {
      return false;
    }
    write_image_file(icon_path, *icon);
    return true;
  } catch (const std::exception& e) {
    ctx.log.error(std::string("خطا در ساخت آیکون پوشه: ") + e.what());
    return false;
  }
}

}  // namespace reelnest::imaging
