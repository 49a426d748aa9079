#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/imaging/font_file.h"
#include "core/imaging/glyph_cache.h"
#include "core/imaging/picture_cache.h"
#include "core/imaging/raster.h"

namespace reelnest::imaging {

inline constexpr std::string_view POSTER_FONT_FILE = "fonts/BYekan+ Bold.ttf";
inline constexpr std::string_view LOGO_FILE = "i.png";
// Persian first, then Latin, as the system search orders them.
inline constexpr std::array<std::string_view, 2> BUNDLED_FONT_FILES = {
    "fonts/NotoSansArabic-Bold.ttf", "fonts/NotoSans-Bold.ttf"};
inline constexpr std::string_view BRAND_LINE = "لومورا سیستم";

inline constexpr std::array<Rgb, 5> COOL_NEON_COLORS{
    {{150, 200, 255}, {200, 150, 255}, {150, 255, 150}, {255, 255, 150}, {255, 180, 200}}};
inline constexpr std::array<Rgb, 5> WARM_NEON_COLORS{
    {{255, 180, 180}, {255, 200, 150}, {255, 220, 150}, {255, 150, 150}, {255, 180, 150}}};

// The program's random source for neon colour choices, seeded from the system at start.
using RandomEngine = std::mt19937;

Rgb pick_neon_color(std::span<const Rgb> colors, RandomEngine& random);

// What the poster drawings read from outside: the fonts, the logo and the watermark text.
// Read once per batch and shared by every drawing; copies share one picture cache and one glyph
// cache.
struct PosterAssets {
  // The poster font when the user installed it; otherwise the bundled fonts when the resources
  // hold them (the Windows build); otherwise a bold Persian-capable system font followed by a
  // bold Latin one for the characters the first lacks. Empty: no font at all.
  std::vector<FontFile> fonts;
  std::filesystem::path logo_file;
  std::string watermark_text;
  // The logo and the folder mask, decoded once for the run.
  std::shared_ptr<PictureCache> pictures = std::make_shared<PictureCache>();
  // The glyphs of the fonts, loaded once for the run. Null: each font loads its own.
  std::shared_ptr<GlyphCache> glyphs = std::make_shared<GlyphCache>();
};

// The poster font is the user's own copy under `user_dir` (the application data directory)
// when there is one, otherwise the one under `resource_dir`. Throws when the chosen poster font
// exists but cannot be read.
PosterAssets load_poster_assets(const std::filesystem::path& resource_dir,
                                std::string watermark_text,
                                const std::filesystem::path& user_dir = {});

}  // namespace reelnest::imaging
