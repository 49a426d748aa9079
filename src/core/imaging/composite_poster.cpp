#include "core/imaging/composite_poster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "core/base/constants.h"
#include "core/base/utf8_path.h"
#include "core/imaging/image_codec.h"
#include "core/imaging/image_file.h"
#include "core/imaging/neon_border.h"
#include "core/imaging/persian_text.h"
#include "core/imaging/poster_font.h"
#include "core/imaging/resampling.h"
#include "core/imaging/rounded_frame.h"
#include "core/imaging/shapes.h"
#include "core/imaging/soft_shadow_text.h"
#include "core/imaging/text_drawing.h"

namespace reelnest::imaging {
namespace {

constexpr int RADIUS = 20;
// The neon frame around the finished poster. Everything is drawn on the framed canvas from the
// start, this far in, so that the poster is not copied into a larger one at the end.
constexpr int BORDER = 12;
constexpr Rgb BORDER_COLOR{0, 150, 255};
constexpr Rgb WHITE{255, 255, 255};
constexpr std::size_t SMALL_BODY = 1024;
constexpr int THUMBNAIL_Y = 1055;
constexpr base::ImageSize THUMBNAIL_DRAWN{220, 330};
constexpr base::ImageSize PORTRAIT_DRAWN{80, 80};
constexpr int THUMBNAIL_FRAME = 10;  // the frame covers the picture's outer pixels

constexpr std::array<Rgb, 5> THUMBNAIL_COLORS{
    {{255, 140, 0}, {128, 0, 255}, {255, 0, 80}, {255, 220, 0}, {0, 150, 255}}};

Rgba opaque(Rgb c) {
  return {c.r, c.g, c.b, 255};
}

// Black at alpha 180 over a pixel of alpha a, then the result pasted through its alpha onto
// white.
constexpr std::uint8_t darkened(unsigned value, unsigned a) {
  // `out_a` never falls below 180, so the division by it is defined. A fully transparent pixel
  // comes out as 75 whatever its colour: `out_a` is 180, the colour is 0, and (255 x 75 + 127) /
  // 255 is 75.
  const unsigned out_a = 180u + (a * 75u + 127u) / 255u;
  const unsigned colour = (value * a * 75u / 255u + out_a / 2u) / out_a;
  return static_cast<std::uint8_t>((colour * out_a + 255u * (255u - out_a) + 127u) / 255u);
}

// The same for an opaque pixel, in arithmetic on 16 bits that the compiler turns into vector
// code.
constexpr std::uint8_t darkened_opaque(std::uint8_t value) {
  // The largest sum, 255 x 75 + 127 = 19252, fits in 16 bits, so the inner cast loses nothing. A
  // value of 100 gives 7627 / 255 = 29.
  return static_cast<std::uint8_t>(static_cast<std::uint16_t>(value * 75u + 127u) / 255u);
}

// Compares the short formula with the general one for all 256 values at compile time, so that
// changing one without the other stops the build.
constexpr bool opaque_darkening_agrees() {
  for (unsigned value = 0; value < 256; ++value) {
    if (darkened_opaque(static_cast<std::uint8_t>(value)) != darkened(value, 255u)) {
      return false;
    }
  }
  return true;
}
static_assert(opaque_darkening_agrees());

// The second poster's place on the canvas (before the frame), and the part of it that its
// rounded corners leave whole in every row: what is drawn there first is never seen.
constexpr Box SECOND_POSTER{1300, 50, 1300 + 650, 50 + 975};
constexpr CoveredBox SECOND_POSTER_WHOLE{SECOND_POSTER.x0 + RADIUS, SECOND_POSTER.y0,
                                         SECOND_POSTER.x1 - RADIUS + 1, SECOND_POSTER.y1};

// The canvas: the poster's centre 500 x 325 blown up to COMPOSITE_WIDTH x COMPOSITE_HEIGHT,
// darkened to 75/255 on white, BORDER pixels in from every side of black. Each blown-up row is
// darkened into the canvas as it is made: no full-size copy of the blow-up is held. Where the
// second poster will cover it whole (`covered`), the blow-up is not made.
Raster background(const Raster& poster, const CoveredBox& covered) {
  const Raster box = crop(poster, static_cast<int>(std::floor((poster.width - 500) / 2.0)),
                          static_cast<int>(std::floor((poster.height - 325) / 2.0)), 500, 325);
  Raster canvas(COMPOSITE_WIDTH + 2 * BORDER, COMPOSITE_HEIGHT + 2 * BORDER, 3, 0);
  const auto bands = static_cast<std::size_t>(box.bands);
  const auto darken_row = [&](int y, const std::uint8_t* s) {
    std::uint8_t* d = canvas.at(BORDER, y + BORDER);
    if (bands == 3) {
      // Opaque everywhere: arithmetic on 16 bits that the compiler turns into vector code.
      for (std::size_t i = 0; i < static_cast<std::size_t>(COMPOSITE_WIDTH) * 3; ++i) {
        d[i] = darkened_opaque(s[i]);
      }
      return;
    }
    for (int x = 0; x < COMPOSITE_WIDTH; ++x, s += bands, d += 3) {
      const unsigned a = bands == 2 || bands == 4 ? s[bands - 1] : 255u;
      for (std::size_t c = 0; c < 3; ++c) {
        const std::uint8_t value = bands < 3 ? s[0] : s[c];
        d[c] = a == 255u ? darkened_opaque(value) : darkened(value, a);
      }
    }
  };
  resize_rows(box, COMPOSITE_WIDTH, COMPOSITE_HEIGHT, darken_row, 0, covered);
  return canvas;
}

// Brightness falls in three stages: full for rings 0 to 5, then from 125 at ring 6 down to about
// 21 at ring 11, then a jump back to 100 at ring 12 that fades to about 17 at ring 17. Ring 6
// therefore has the colour 49, 98, 125.
Rgb ring_color(int k) {
  double intensity = 255;
  if (k >= 12) {
    intensity = 100 * (1 - (k - 12) / 6.0);
  } else if (k >= 6) {
    intensity = 250 * (1 - k / 12.0);
  }
  const auto scale = [intensity](int channel) {
    return static_cast<std::uint8_t>(channel * intensity / 255.0);
  };
  return {scale(100), scale(200), scale(255)};
}

void draw_rings(Raster& canvas, Box outer) {
  // Eighteen rings use up the fade exactly: ring_color would reach black at k = 18.
  std::array<Rgb, 18> rings{};
  for (int k = 0; k < 18; ++k) {
    rings[static_cast<std::size_t>(k)] = ring_color(k);
  }
  draw_rounded_frame(canvas, outer, RADIUS, rings);
}

// The picture resized to w x h and pasted through a rounded rectangle of that size (the
// rectangle reaches one pixel past its right and bottom edges, so only the left and top corners
// are as round as the radius).
void paste_resized_rounded(Raster& canvas, const Raster& image, int w, int h, int x, int y) {
  const Box shape{0, 0, w, h};
  if (image.bands != canvas.bands) {
    const Raster mask = rounded_rectangle_mask(w, h, shape, RADIUS);
    paste(canvas, resize_exact(image, w, h), x, y, &mask);
    return;
  }
  // The mask is all or nothing: each row's span is copied as the resize makes it, the rest left.
  const auto bands = static_cast<std::size_t>(canvas.bands);
  resize_rows(image, w, h, [&](int sy, const std::uint8_t* row) {
    if (y + sy < 0 || y + sy >= canvas.height) {
      return;
    }
    const Span span = rounded_rectangle_span(shape, RADIUS, sy);
    const int from = std::max({span.x0, 0, -x});
    const int to = std::min({span.x1, w - 1, canvas.width - 1 - x});
    if (from <= to) {
      std::memcpy(canvas.at(x + from, y + sy), row + static_cast<std::size_t>(from) * bands,
                  static_cast<std::size_t>(to - from + 1) * bands);
    }
  });
}

Box grown(Box box, int by) {
  return {box.x0 - by, box.y0 - by, box.x1 + by, box.y1 + by};
}

// A box of the poster where it lies on the framed canvas.
Box on_canvas(Box box) {
  return {box.x0 + BORDER, box.y0 + BORDER, box.x1 + BORDER, box.y1 + BORDER};
}

Box united(Box a, Box b) {
  // A box whose right edge lies left of its left edge is empty, and must not stretch the union.
  if (b.x1 < b.x0) {
    return a;
  }
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

void draw_panel_text(Raster& canvas, const std::vector<PlacedText>& lines) {
  for (const PlacedText& line : lines) {
    draw_coverage_with_soft_shadow(canvas, line.coverage, line.x + BORDER, line.y + BORDER, WHITE,
                                   line.shadow);
  }
}

void draw_branding(PosterStudio& studio, Raster& canvas, const std::vector<PlacedText>& lines) {
  // Without a logo file the place stays empty; the layout keeps its room either way.
  if (std::filesystem::exists(studio.assets.logo_file)) {
    const Raster& logo = *studio.assets.pictures->picture(studio.assets.logo_file, 4, 100, 100);
    const Raster alpha = channel(logo, 3);
    paste(canvas, logo, COMPOSITE_LOGO.x0 + BORDER, COMPOSITE_LOGO.y0 + BORDER, &alpha);
  }
  // Only the first four colours of each palette take part in the choice.
  const std::span<const Rgb> cool(COOL_NEON_COLORS.data(), 4);
  const std::span<const Rgb> warm(WARM_NEON_COLORS.data(), 4);
  for (const PlacedText& line : lines) {
    // Compares addresses, so the loop must go by reference. It relies on layout_composite_text
    // adding the brand line last.
    const bool watermark = &line != &lines.back();  // the brand line comes last
    const Rgb neon = pick_neon_color(watermark ? cool : warm, studio.random);
    draw_neon_coverage(canvas, line.coverage, line.x + BORDER, line.y + BORDER, WHITE, neon);
  }
}

// The body's picture, through the title's pictures when given.
std::shared_ptr<const Raster> decoded_picture(PictureDecodes* decodes, std::string_view body,
                                              const DecodeOptions& options) {
  if (decodes != nullptr) {
    return decodes->picture(body, options);
  }
  return std::make_shared<const Raster>(as_rgb_or_rgba(decode_image(body, options)));
}

// A fetched body that is worth decoding, or nothing for an empty or tiny one. A failed fetch
// throws its error, which the caller logs like a decoding error.
std::optional<std::string_view> usable_body(const FetchedImage& image) {
  // An error wins over any body that came with it. The view returned below points into `image`,
  // which has to outlive its use.
  if (!image.error.empty()) {
    throw std::runtime_error(image.error);
  }
  if (image.body.size() <= SMALL_BODY) {
    return std::nullopt;
  }
  return image.body;
}

// Answers how many of the thumbnails could not be drawn.
int draw_thumbnails(const base::Context& ctx, Raster& canvas,
                    std::span<const FetchedImage> thumbnails, PictureDecodes* decodes) {
  int missing = 0;
  const int n = static_cast<int>(thumbnails.size());
  const int row_width = n * 236 + (n - 1) * 30;
  const int x0 = static_cast<int>(std::floor((COMPOSITE_WIDTH - row_width) / 2.0));
  for (int i = 0; i < n; ++i) {
    const Rgb color = THUMBNAIL_COLORS[static_cast<std::size_t>(i % 5)];
    try {
      const auto body = usable_body(thumbnails[static_cast<std::size_t>(i)]);
      if (!body) {
        ctx.log.warning("پوستر کوچک دریافتی خیلی کوچک یا خالی است.");
        ++missing;
        continue;
      }
      const FetchedImage& fetched = thumbnails[static_cast<std::size_t>(i)];
      const std::shared_ptr<const Raster> picture =
          fetched.decoded ? fetched.decoded
                          : decoded_picture(decodes, *body, drawn_small(THUMBNAIL_DRAWN));
      const Raster thumbnail =
          resize_exact(*picture, THUMBNAIL_DRAWN.width, THUMBNAIL_DRAWN.height);
      const int x = x0 + i * 266;
      paste(canvas, thumbnail, x + 8 + BORDER, THUMBNAIL_Y + 8 + BORDER);
      const std::array<Rgb, THUMBNAIL_FRAME> rings = [&] {
        std::array<Rgb, THUMBNAIL_FRAME> all{};
        all.fill(color);
        return all;
      }();
      draw_rounded_frame(canvas, on_canvas({x, THUMBNAIL_Y, x + 236, THUMBNAIL_Y + 346}), RADIUS,
                         rings);
    } catch (const std::exception& e) {
      ctx.log.error(std::string("خطا در باز کردن یا تبدیل عکس کوچک: ") + e.what());
      ++missing;
    }
  }
  return missing;
}

struct Portrait {
  std::shared_ptr<const Raster> image;
  std::string name;
};

void draw_actors(Raster& canvas, const std::vector<Portrait>& portraits, const NameRow& row,
                 const std::vector<PlacedText>& names) {
  const int d = row.portrait_size;
  const Raster circle = ellipse_mask(d, d, {0, 0, d, d});
  Raster disc(d + 1, d + 1, 1, 0);
  fill_ellipse(disc, {0, 0, d, d}, {100, 100, 100, 100});
  for (std::size_t i = 0; i < portraits.size() && i < row.portrait_x.size(); ++i) {
    const int x = row.portrait_x[i] + BORDER;
    const int y = row.portrait_y + BORDER;
    paint_through_mask(canvas, disc, x, y, {0, 0, 0, 255});
    paste(canvas, resize_exact(*portraits[i].image, d, d), x, y, &circle);
  }
  for (const PlacedText& name : names) {
    const int x = name.x + BORDER;
    const int y = name.y + BORDER;
    draw_coverage(canvas, name.coverage, x + 1, y + 1, {40, 40, 40, 255});
    draw_coverage(canvas, name.coverage, x, y, opaque(WHITE));
  }
}

// The portraits that decode, in the cast's order; the others are logged and left out.
std::vector<Portrait> decode_portraits(const base::Context& ctx,
                                       const std::vector<CompositeImages::Portrait>& cast,
                                       PictureDecodes* decodes) {
  std::vector<Portrait> portraits;
  for (const CompositeImages::Portrait& member : cast) {
    try {
      if (const auto body = usable_body(member.image)) {
        portraits.push_back(
            {decoded_picture(decodes, *body, drawn_small(PORTRAIT_DRAWN)), member.name});
      } else {
        ctx.log.warning("عکس بازیگر " + member.name + " خیلی کوچک یا خالی است.");
      }
    } catch (const std::exception& e) {
      ctx.log.error("خطا در دریافت عکس بازیگر " + member.name + ": " + e.what());
    }
  }
  return portraits;
}

void save_composite(const base::Context& ctx, const Raster& poster,
                    const std::filesystem::path& output_path) {
  try {
    write_image_file(output_path, encode_jpeg(poster, base::IMAGE_QUALITY));
  } catch (const std::exception& e) {
    ctx.log.error(std::string("خطا در ذخیره پوستر ترکیبی: ") + e.what() +
                  " | مسیر: " + base::utf8_of(output_path) + " | حالت تصویر: RGB");
    std::error_code ignored;
    // Removes what a failed save may have left behind. The overload with an error code does not
    // throw, so a failed removal cannot replace the error passed on below.
    std::filesystem::remove(output_path, ignored);
    throw;
  }
}

}  // namespace

CompositeText layout_composite_text(FontSizes& fonts, const PosterAssets& assets,
                                    const store::Json& info_dict, std::string_view summary,
                                    const std::vector<std::string>& cast_names,
                                    bool thumbnail_row) {
  CompositeText text;
  const PosterFont& brand_font = fonts.at(32);
  if (!assets.watermark_text.empty()) {
    text.branding.push_back(
        place_text(brand_font, prepare_persian_text(assets.watermark_text), 180, 70));
  }
  // Added even without a watermark, and always last: draw_branding depends on both, as it tells
  // the brand line by its position.
  text.branding.push_back(place_text(brand_font, prepare_persian_text(BRAND_LINE), 180, 120));
  text.branding_box = COMPOSITE_LOGO;
  for (const PlacedText& line : text.branding) {
    text.branding_box = united(text.branding_box, grown(line.box, 1));  // the neon outline
  }
  PanelArea area;
  // The branding has to be laid out first: a long watermark widens this box and pushes the panel
  // lines level with it to start further right.
  area.branding = text.branding_box;
  text.panel = layout_info_panel(fonts, info_dict, summary, area);
  // The count sets the centring, so the names given here must be exactly those of the portraits
  // that will be drawn.
  text.cast_row = portrait_row(static_cast<int>(cast_names.size()), thumbnail_row);
  text.names = layout_cast_names(fonts, cast_names, text.cast_row);
  return text;
}

Raster create_composite_poster(const base::Context& ctx, PosterStudio& studio,
                               const Raster& poster1_img, const Raster& poster2_img,
                               const store::Json& info_dict, std::string_view summary,
                               const std::filesystem::path& output_path,
                               const CompositeImages& images, MissingPictures* missing) {
  Raster finished = render_composite_poster(ctx, studio, poster1_img, poster2_img, info_dict,
                                            summary, images, missing);
  save_composite(ctx, finished, output_path);
  return finished;
}

Raster render_composite_poster(const base::Context& ctx, PosterStudio& studio,
                               const Raster& poster1_img, const Raster& poster2_img,
                               const store::Json& info_dict, std::string_view summary,
                               const CompositeImages& images, MissingPictures* missing) {
  const std::size_t thumbnails = std::min<std::size_t>(5, images.thumbnails.size());
  const std::vector<Portrait> portraits = decode_portraits(ctx, images.cast, images.decodes);
  std::vector<std::string> names;
  for (const Portrait& portrait : portraits) {
    names.push_back(portrait.name);
  }
  FontSizes fonts(studio.assets);
  const CompositeText text =
      layout_composite_text(fonts, studio.assets, info_dict, summary, names, thumbnails > 0);

  // A second poster of the canvas's channels is copied as it is, so it covers its place whole.
  Raster canvas =
      background(poster1_img, poster2_img.bands == 3 ? SECOND_POSTER_WHOLE : CoveredBox{});
  paste_resized_rounded(canvas, poster2_img, SECOND_POSTER.x1 - SECOND_POSTER.x0,
                        SECOND_POSTER.y1 - SECOND_POSTER.y0, SECOND_POSTER.x0 + BORDER,
                        SECOND_POSTER.y0 + BORDER);
  draw_rings(canvas, on_canvas(SECOND_POSTER));
  draw_rings(canvas, on_canvas({10, 50, 1300, 1025}));
  draw_panel_text(canvas, text.panel);
  draw_branding(studio, canvas, text.branding);
  const int missing_thumbnails =
      draw_thumbnails(ctx, canvas, std::span(images.thumbnails).first(thumbnails), images.decodes);
  draw_actors(canvas, portraits, text.cast_row, text.names);
  draw_neon_frame(canvas, BORDER, BORDER_COLOR);
  if (missing != nullptr) {
    *missing = {missing_thumbnails, static_cast<int>(images.cast.size() - portraits.size())};
  }
  return canvas;
}

}  // namespace reelnest::imaging
