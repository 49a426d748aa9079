/*
 * Draws the logo, an optional text line and the brand line onto a copy of the poster;
 * add_logo_and_text then has the neon frame put around it. Failures are caught at two levels. One
 * while loading or pasting the logo is logged and the text still follows, while another failure in
 * the drawing discards the copy and comes out as nullopt, on which add_logo_and_text falls back to
 * its input.
 */
#include "core/imaging/logo_and_text.h"

#include <exception>
#include <string>

#include "core/imaging/image_codec.h"
#include "core/imaging/neon_border.h"
#include "core/imaging/persian_text.h"
#include "core/imaging/poster_font.h"
#include "core/imaging/text_drawing.h"

namespace reelnest::imaging {
namespace {

constexpr int WATERMARK_FONT_SIZE = 13;
constexpr int BRAND_FONT_SIZE = 12;
constexpr int LINE_STEP = 16 + 2;
constexpr Rgb WHITE{255, 255, 255};
constexpr Rgb BRAND_COLOR{255, 180, 180};

void paste_logo(Raster& image, PictureCache& pictures, const std::filesystem::path& logo_path,
                Point at, LogoSize size) {
  const Raster& logo = *pictures.picture(logo_path, 0, size.width, size.height);
  // A four-channel logo passes its own alpha as the mask for the paste; other logos are pasted
  // without one.
  if (logo.bands == 4) {
    const Raster alpha = channel(logo, 3);
    paste(image, logo, at.x, at.y, &alpha);
  } else {
    paste(image, logo, at.x, at.y);
  }
}

Raster branded(const base::Context& ctx, const PosterAssets& assets, RandomEngine& random,
               const Raster& image, const std::optional<std::filesystem::path>& logo_path,
               const std::optional<std::string>& logo_text, std::string_view position,
               LogoSize size) {
  // All drawing goes to this copy, so an exception halfway leaves the caller's image as it was.
  Raster result = image;
  const PosterFont watermark_font(assets, WATERMARK_FONT_SIZE);
  const PosterFont brand_font(assets, BRAND_FONT_SIZE);
  const Point at = logo_position(position, result.width, result.height, size);
  // A path to no existing file is skipped without a log line.
  if (logo_path && std::filesystem::exists(*logo_path)) {
    try {
      paste_logo(result, *assets.pictures, *logo_path, at, size);
    } catch (const std::exception& e) {
      ctx.log.error(std::string("خطا در اضافه کردن لوگوی تصویری: ") + e.what());
    }
  }
  // Text starts 2 pixels under the logo's box, even when no logo was drawn. For a 60-pixel logo in
  // a top corner that is 10 + 60 + 2 = 72; the brand line then sits at 72, or at 72 + 18 = 90
  // below a watermark text.
  int line_y = at.y + size.height + 2;
  if (logo_text && !logo_text->empty()) {
    const std::string text = prepare_persian_text(*logo_text);
    // The prepared text is measured, not the raw one, because the prepared form is what gets
    // drawn.
    const int x = centred_left(at.x, size.width, watermark_font.measure(text));
    draw_neon_text(result, watermark_font, text, x, line_y, WHITE,
                   pick_neon_color(COOL_NEON_COLORS, random));
    line_y += LINE_STEP;
  }
  const std::string brand = prepare_persian_text(BRAND_LINE);
  const int x = centred_left(at.x, size.width, brand_font.measure(brand));
  draw_neon_text(result, brand_font, brand, x, line_y, BRAND_COLOR,
                 pick_neon_color(WARM_NEON_COLORS, random));
  return result;
}

}  // namespace

// Keeps a 10-pixel margin: in a 500-pixel-wide image a 60-pixel logo at the top right starts at x
// = 430. Nothing is clamped, so an image narrower than logo and margin gives a negative x.
Point logo_position(std::string_view position, int w, int h, LogoSize size) {
  if (position == "top-right") {
    return {w - size.width - 10, 10};
  }
  if (position == "bottom-right") {
    return {w - size.width - 10, h - size.height - 10};
  }
  if (position == "bottom-left") {
    return {10, h - size.height - 10};
  }
  return {10, 10};
}

Raster add_logo_and_text(const base::Context& ctx, const PosterAssets& assets, RandomEngine& random,
                         const Raster& image, const std::optional<std::filesystem::path>& logo_path,
                         const std::optional<std::string>& logo_text, std::string_view position,
                         LogoSize size) {
  const std::optional<Raster> unframed =
      draw_logo_and_text(ctx, assets, random, image, logo_path, logo_text, position, size);
  // A failed branding also goes without the frame.
  return unframed ? add_neon_border(ctx, *unframed) : image;
}

std::optional<Raster> draw_logo_and_text(const base::Context& ctx, const PosterAssets& assets,
                                         RandomEngine& random, const Raster& image,
                                         const std::optional<std::filesystem::path>& logo_path,
                                         const std::optional<std::string>& logo_text,
                                         std::string_view position, LogoSize size) {
  try {
    return branded(ctx, assets, random, image, logo_path, logo_text, position, size);
  } catch (const std::exception& e) {
    ctx.log.error(std::string("خطا در اضافه کردن لوگو: ") + e.what());
    return std::nullopt;
  }
}

}  // namespace reelnest::imaging
