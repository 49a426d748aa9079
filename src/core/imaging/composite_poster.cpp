#include "core/imaging/composite_poster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "core/base/constants.h"
#include "core/base/fact_keys.h"
#include "core/base/utf8_path.h"
#include "core/imaging/image_codec.h"
#include "core/imaging/image_file.h"
#include "core/imaging/neon_border.h"
#include "core/imaging/persian_text.h"
#include "core/imaging/poster_font.h"
#include "core/imaging/shapes.h"
#include "core/imaging/soft_shadow_text.h"
#include "core/imaging/text_drawing.h"
#include "core/net/http_client.h"

namespace reelnest::imaging {
namespace {

constexpr int RADIUS = 20;
constexpr int TEXT_RIGHT = 1278;
constexpr int FIRST_LINE_Y = 72;
constexpr double SUMMARY_WIDTH = 1260;
constexpr Rgb WHITE{255, 255, 255};
constexpr std::size_t SMALL_BODY = 1024;

struct FactRow {
  std::string_view label;
  std::string_view key;
};
// The label drawn for each fact, and the fact it shows.
constexpr std::array<FactRow, 15> FACT_ROWS{{
    {"امتیاز IMDb", base::INFO_RATING},
    {"تعداد رأیها", base::INFO_VOTE_COUNT},
    {"ژانر", base::INFO_GENRE},
    {"زبان", base::INFO_LANGUAGE},
    {"کشور سازنده", base::INFO_COUNTRY},
    {"سال ساخت", base::INFO_YEAR},
    {"بودجه", base::INFO_BUDGET},
    {"درآمد", base::INFO_REVENUE},
    {"کارگردان", base::INFO_DIRECTOR},
    {"بازیگران", base::INFO_ACTORS},
    {"شرکت سازنده", base::INFO_COMPANY},
    {"مدت زمان", base::INFO_RUNTIME},
    {"رده سنی", base::INFO_AGE_RATING},
    {"فروش جهانی", base::INFO_WORLD_SALES},
    {"فروش هفتگی", base::INFO_WEEKLY_SALES},
}};

constexpr std::array<Rgb, 5> THUMBNAIL_COLORS{
    {{255, 140, 0}, {128, 0, 255}, {255, 0, 80}, {255, 220, 0}, {0, 150, 255}}};

struct TextBlock {
  int size;
  SoftShadow shadow;
  int step;
};
constexpr TextBlock TITLE_BLOCK{48, {80, 2, 2, 3.0}, 70};
constexpr TextBlock FACT_BLOCK{36, {70, 2, 2, 2.0}, 45};
constexpr TextBlock HEADING_BLOCK{48, {80, 2, 2, 3.0}, 60};
constexpr TextBlock SUMMARY_BLOCK{32, {60, 2, 2, 2.0}, 40};

Rgba opaque(Rgb c) {
  return {c.r, c.g, c.b, 255};
}

// The poster's centre 500 x 325 blown up to the canvas, darkened to 75/255, on white.
Raster background(const Raster& poster) {
  const Raster box = crop(poster, static_cast<int>(std::floor((poster.width - 500) / 2.0)),
                          static_cast<int>(std::floor((poster.height - 325) / 2.0)), 500, 325);
  const Raster large = resize_exact(box, COMPOSITE_WIDTH, COMPOSITE_HEIGHT);
  Raster canvas(COMPOSITE_WIDTH, COMPOSITE_HEIGHT, 3, 255);
  // Black at alpha 180 over the pixel, then the result pasted through its alpha onto white.
  const auto darkened = [](unsigned value, unsigned a) {
    const unsigned out_a = 180u + (a * 75u + 127u) / 255u;
    const unsigned colour = (value * a * 75u / 255u + out_a / 2u) / out_a;
    return static_cast<std::uint8_t>((colour * out_a + 255u * (255u - out_a) + 127u) / 255u);
  };
  std::array<std::uint8_t, 256> opaque_darkened{};
  for (unsigned value = 0; value < 256; ++value) {
    opaque_darkened[value] = darkened(value, 255u);
  }
  const std::size_t count = static_cast<std::size_t>(COMPOSITE_WIDTH) * COMPOSITE_HEIGHT;
  const auto bands = static_cast<std::size_t>(large.bands);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* s = large.pixels.data() + i * bands;
    std::uint8_t* d = canvas.pixels.data() + i * 3;
    const unsigned a = bands == 4 ? s[3] : 255u;
    for (std::size_t c = 0; c < 3; ++c) {
      d[c] = a == 255u ? opaque_darkened[s[c]] : darkened(s[c], a);
    }
  }
  return canvas;
}

Rgba ring_color(int k) {
  double intensity = 255;
  if (k >= 12) {
    intensity = 100 * (1 - (k - 12) / 6.0);
  } else if (k >= 6) {
    intensity = 250 * (1 - k / 12.0);
  }
  const auto scale = [intensity](int channel) {
    return static_cast<std::uint8_t>(channel * intensity / 255.0);
  };
  return {scale(100), scale(200), scale(255), 255};
}

void draw_rings(Raster& canvas, Box outer) {
  for (int k = 0; k < 18; ++k) {
    outline_rounded_rectangle(canvas, {outer.x0 + k, outer.y0 + k, outer.x1 - k, outer.y1 - k},
                              RADIUS, ring_color(k));
  }
}

void paste_rounded(Raster& canvas, const Raster& image, int x, int y) {
  const Raster mask =
      rounded_rectangle_mask(image.width, image.height, {0, 0, image.width, image.height}, RADIUS);
  paste(canvas, image, x, y, &mask);
}

class TextColumn {
 public:
  TextColumn(Raster& canvas, const PosterAssets& assets) : canvas_(canvas), assets_(assets) {}

  void draw(std::string_view text, const TextBlock& block) {
    const PosterFont& font = font_of(block.size);
    const std::string prepared = prepare_persian_text(text);
    const int x = TEXT_RIGHT - static_cast<int>(std::floor(font.measure(prepared)));
    draw_text_with_soft_shadow(canvas_, font, prepared, x, y_, WHITE, block.shadow);
    y_ += block.step;
  }
  void skip(int rows) { y_ += rows; }

  const PosterFont& font_of(int size) {
    for (auto& [font_size, font] : fonts_) {
      if (font_size == size) {
        return font;
      }
    }
    return fonts_.emplace_back(size, PosterFont(assets_, size)).second;
  }

 private:
  Raster& canvas_;
  const PosterAssets& assets_;
  std::vector<std::pair<int, PosterFont>> fonts_;
  int y_ = FIRST_LINE_Y;
};

std::string text_of(const store::Json& info_dict, std::string_view key) {
  const auto found = info_dict.find(std::string(key));
  if (found == info_dict.end() || !found->is_string()) {
    return found == info_dict.end() || found->is_null() ? std::string() : found->dump();
  }
  return found->get<std::string>();
}

void draw_text_column(Raster& canvas, const PosterAssets& assets, const store::Json& info_dict,
                      std::string_view summary) {
  TextColumn column(canvas, assets);
  if (const std::string title = text_of(info_dict, base::INFO_TITLE); !title.empty()) {
    column.draw(title, TITLE_BLOCK);
  }
  for (const FactRow& row : FACT_ROWS) {
    const auto found = info_dict.find(std::string(row.key));
    if (found == info_dict.end()) {
      continue;
    }
    if (const auto value = fact_text(*found)) {
      column.draw(std::string(row.label) + ": " + *value, FACT_BLOCK);
    }
  }
  if (!summary.empty()) {
    column.skip(30);
    column.draw("خلاصه داستان:", HEADING_BLOCK);
    for (const std::string& line :
         wrap_summary(summary, column.font_of(SUMMARY_BLOCK.size), SUMMARY_WIDTH)) {
      column.draw(line, SUMMARY_BLOCK);
    }
  }
}

void draw_branding(PosterStudio& studio, Raster& canvas) {
  if (std::filesystem::exists(studio.assets.logo_file)) {
    const Raster logo =
        resize_exact(with_bands(read_image_file(studio.assets.logo_file), 4), 100, 100);
    const Raster alpha = channel(logo, 3);
    paste(canvas, logo, 60, 60, &alpha);
  }
  const PosterFont font(studio.assets, 32);
  const std::span<const Rgb> cool(COOL_NEON_COLORS.data(), 4);
  const std::span<const Rgb> warm(WARM_NEON_COLORS.data(), 4);
  if (!studio.assets.watermark_text.empty()) {
    draw_neon_text(canvas, font, prepare_persian_text(studio.assets.watermark_text), 180, 70, WHITE,
                   pick_neon_color(cool, studio.random));
  }
  draw_neon_text(canvas, font, prepare_persian_text(BRAND_LINE), 180, 120, WHITE,
                 pick_neon_color(warm, studio.random));
}

net::Request image_request(const base::Context& ctx, std::string url,
                           std::chrono::milliseconds timeout) {
  net::Request request{std::move(url), net::request_options(ctx.http, timeout)};
  request.options.max_body_bytes = MAX_ENCODED_BYTES;
  return request;
}

// A fetched body that is worth decoding, or nothing for an empty or tiny one.
std::optional<std::string_view> usable_body(const net::Outcome& outcome) {
  const std::string& body = outcome.get().body;
  if (body.size() <= SMALL_BODY) {
    return std::nullopt;
  }
  return body;
}

void draw_thumbnails(const base::Context& ctx, Raster& canvas,
                     std::span<const net::Outcome> outcomes) {
  const int n = static_cast<int>(outcomes.size());
  const int row_width = n * 236 + (n - 1) * 30;
  const int x0 = static_cast<int>(std::floor((COMPOSITE_WIDTH - row_width) / 2.0));
  for (int i = 0; i < n; ++i) {
    const Rgb color = THUMBNAIL_COLORS[static_cast<std::size_t>(i % 5)];
    try {
      const auto body = usable_body(outcomes[static_cast<std::size_t>(i)]);
      if (!body) {
        ctx.log.warning("پوستر کوچک دریافتی خیلی کوچک یا خالی است.");
        continue;
      }
      const Raster thumbnail = resize_exact(as_rgb_or_rgba(decode_image(*body)), 220, 330);
      const int x = x0 + i * 266;
      paste_rounded(canvas, add_neon_border(ctx, thumbnail, 8, color), x, 1055);
      outline_rounded_rectangle(canvas, {x, 1055, x + 236, 1401}, RADIUS, opaque(color), 3);
    } catch (const std::exception& e) {
      ctx.log.error(std::string("خطا در باز کردن یا تبدیل عکس کوچک: ") + e.what());
    }
  }
}

struct Portrait {
  Raster image;
  std::string name;
};

void draw_actors(PosterStudio& studio, Raster& canvas, const std::vector<Portrait>& portraits) {
  const int k = static_cast<int>(portraits.size());
  if (k == 0) {
    return;
  }
  const PosterFont font(studio.assets, 16);
  const int row_width = k * 80 + (k - 1) * 20;
  const int x0 = static_cast<int>(std::floor((COMPOSITE_WIDTH - row_width) / 2.0));
  const int y = COMPOSITE_HEIGHT - 120;
  const Raster circle = ellipse_mask(80, 80, {0, 0, 80, 80});
  Raster disc(81, 81, 1, 0);
  fill_ellipse(disc, {0, 0, 80, 80}, {100, 100, 100, 100});
  for (int i = 0; i < k; ++i) {
    const Portrait& portrait = portraits[static_cast<std::size_t>(i)];
    const int x = x0 + i * 100;
    paint_through_mask(canvas, disc, x, y, {0, 0, 0, 255});
    paste(canvas, resize_exact(portrait.image, 80, 80), x, y, &circle);
    const std::string name = prepare_persian_text(portrait.name);
    const int name_x = centred_left(x, 80, font.measure(name));
    draw_text(canvas, font, name, name_x + 1, y + 85 + 1, {40, 40, 40, 255});
    draw_text(canvas, font, name, name_x, y + 85, opaque(WHITE));
  }
}

struct CastMember {
  std::string name;
  std::size_t request;
};

std::string name_of(const store::Json& entry) {
  const auto found = entry.find("name");
  return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::vector<Portrait> decode_portraits(const base::Context& ctx,
                                       const std::vector<CastMember>& cast,
                                       const std::vector<net::Outcome>& outcomes) {
  std::vector<Portrait> portraits;
  for (const CastMember& member : cast) {
    try {
      if (const auto body = usable_body(outcomes[member.request])) {
        portraits.push_back({as_rgb_or_rgba(decode_image(*body)), member.name});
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
    std::filesystem::remove(output_path, ignored);
    throw;
  }
}

}  // namespace

std::optional<std::string> fact_text(const store::Json& value) {
  if (value.is_null()) {
    return std::nullopt;
  }
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty() || text == "-") {
      return std::nullopt;
    }
    return text;
  }
  if (value.is_number()) {
    if (value.get<double>() == 0.0) {
      return std::nullopt;
    }
    return value.dump();
  }
  if (value.is_boolean()) {
    return value.get<bool>() ? std::optional<std::string>("True") : std::nullopt;
  }
  if (value.empty()) {
    return std::nullopt;
  }
  return value.dump();
}

std::vector<std::string> wrap_summary(std::string_view summary, const PosterFont& font,
                                      double width) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : summary) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      if (!word.empty()) {
        words.push_back(std::move(word));
        word.clear();
      }
    } else {
      word += c;
    }
  }
  if (!word.empty()) {
    words.push_back(std::move(word));
  }
  std::vector<std::string> lines;
  std::string line;
  double line_width = 0;
  for (const std::string& w : words) {
    const double measure = font.measure(w + " ");
    if (!line.empty() && line_width + measure > width) {
      lines.push_back(std::move(line));
      line = w;
      line_width = measure;
    } else {
      line += line.empty() ? w : " " + w;
      line_width += measure;
    }
  }
  if (!line.empty()) {
    lines.push_back(std::move(line));
  }
  return lines;
}

Raster create_composite_poster(const base::Context& ctx, PosterStudio& studio,
                               const Raster& poster1_img, const Raster& poster2_img,
                               const store::Json& info_dict, std::string_view summary,
                               const std::filesystem::path& output_path,
                               const std::vector<std::string>& extra_posters_urls,
                               const std::optional<store::Json>& credits_data) {
  // Every image is fetched side by side first; they are drawn in order afterwards.
  std::vector<net::Request> requests;
  const std::size_t thumbnails = std::min<std::size_t>(5, extra_posters_urls.size());
  for (std::size_t i = 0; i < thumbnails; ++i) {
    requests.push_back(image_request(ctx, extra_posters_urls[i], ctx.waits.thumbnail_timeout));
  }
  std::vector<CastMember> cast;
  if (credits_data && credits_data->is_object()) {
    const auto found = credits_data->find("cast");
    if (found != credits_data->end() && found->is_array()) {
      for (std::size_t i = 0; i < std::min<std::size_t>(4, found->size()); ++i) {
        const store::Json& entry = (*found)[i];
        const auto profile = entry.find("profile_path");
        if (profile == entry.end() || !profile->is_string() ||
            profile->get<std::string>().empty()) {
          continue;
        }
        cast.push_back({name_of(entry), requests.size()});
        requests.push_back(
            image_request(ctx, studio.image_base + "/t/p/w185" + profile->get<std::string>(),
                          ctx.waits.portrait_timeout));
      }
    }
  }
  const std::vector<net::Outcome> outcomes =
      requests.empty() ? std::vector<net::Outcome>{} : net::http_get_all(requests);

  Raster canvas = background(poster1_img);
  paste_rounded(canvas, resize_exact(poster2_img, 650, 975), 1300, 50);
  draw_rings(canvas, {1300, 50, 1950, 1025});
  draw_rings(canvas, {10, 50, 1300, 1025});
  draw_text_column(canvas, studio.assets, info_dict, summary);
  draw_branding(studio, canvas);
  draw_thumbnails(ctx, canvas, std::span(outcomes).first(thumbnails));
  draw_actors(studio, canvas, decode_portraits(ctx, cast, outcomes));
  Raster finished = add_neon_border(ctx, canvas, 12, {0, 150, 255});
  save_composite(ctx, finished, output_path);
  return finished;
}

}  // namespace reelnest::imaging
