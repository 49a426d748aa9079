/*
 * Gathers the fonts, logo path and watermark text that the poster drawings share. Fonts come from
 * the first source that yields one: a single poster font file, then the bundled set, then a
 * fontconfig search, and sources are not mixed. Font files are read into memory here, while the
 * logo is only recorded as a path. The list can end up empty without an exception, but a chosen
 * file that cannot be read makes the load throw.
 */
#include "core/imaging/poster_assets.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>

#include "core/base/resource_path.h"
#include "core/base/utf8_path.h"
#include "core/store/atomic_file.h"

namespace reelnest::imaging {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const noexcept { FcPatternDestroy(pattern); }
};
using UniquePattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct ConfigDeleter {
  void operator()(FcConfig* config) const noexcept { FcConfigDestroy(config); }
};

// The file of the best bold system font for `language` that has `sample` among its glyphs.
// The best match of fontconfig for the family and language; with a `sample`, only a font that
// has that character.
std::optional<std::filesystem::path> system_font_for(FcConfig* config, const char* family,
                                                     const char* language,
                                                     std::optional<FcChar32> sample) {
  UniquePattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
  // FcFontMatch expects a pattern that has been through both substitutions: the configuration's
  // rules first, then defaults for whatever is still unset.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  UniquePattern match(FcFontMatch(config, pattern.get(), &result));
  if (!match) {
    return std::nullopt;
  }
  FcCharSet* charset = nullptr;
  FcChar8* file = nullptr;
  // FcFontMatch returns the nearest font even when the family is not installed, so the character
  // itself is checked. Both charset and file point into the match, which must outlive their use;
  // the path is built before it is released.
  if ((sample && (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &charset) != FcResultMatch ||
                  FcCharSetHasChar(charset, *sample) == FcFalse)) ||
      FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
    return std::nullopt;
  }
  return base::path_from_utf8(reinterpret_cast<const char*>(file));
}

FontFile read_font(const std::filesystem::path& path) {
  return {path, std::make_shared<const std::string>(store::read_whole_file(path))};
}

std::vector<FontFile> system_fonts() {
  std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
  std::vector<FontFile> fonts;
  if (!config) {
    return fonts;
  }
  constexpr FcChar32 beh = 0x0628;
  // The second search runs only when the nearest match for the named family lacks the letter or
  // has no file. A substitute family that does have the letter is accepted at once.
  auto persian = system_font_for(config.get(), "Noto Sans Arabic", "fa", beh);
  if (!persian) {
    persian = system_font_for(config.get(), "sans-serif", "fa", beh);
  }
  if (persian) {
    fonts.push_back(read_font(*persian));
  }
  if (auto latin = system_font_for(config.get(), "Noto Sans", "en", FcChar32{'A'})) {
    fonts.push_back(read_font(*latin));
  }
  // Some text beats none: whatever fontconfig finds best for Persian sans-serif.
  if (fonts.empty()) {
    // Without a sample the character check is skipped, so a font lacking Persian letters can be
    // taken here.
    if (auto any = system_font_for(config.get(), "sans-serif", "fa", std::nullopt)) {
      fonts.push_back(read_font(*any));
    }
  }
  return fonts;
}

// The fonts a Windows build carries in its resources, so that its posters are lettered as on
// Linux whatever fonts the system has; all of them or none.
std::vector<FontFile> bundled_fonts(const std::filesystem::path& resource_dir) {
  std::vector<FontFile> fonts;
  for (const std::string_view file : BUNDLED_FONT_FILES) {
    const auto path = base::resource_path(resource_dir, base::path_from_utf8(file));
    if (!std::filesystem::exists(path)) {
      return {};
    }
    fonts.push_back(read_font(path));
  }
  return fonts;
}

}  // namespace

Rgb pick_neon_color(std::span<const Rgb> colors, RandomEngine& random) {
  // Both bounds are inclusive, so five colours give indices 0 to 4. The span must not be empty,
  // since size() - 1 would wrap around.
  std::uniform_int_distribution<std::size_t> index(0, colors.size() - 1);
  return colors[index(random)];
}

PosterAssets load_poster_assets(const std::filesystem::path& resource_dir,
                                std::string watermark_text, const std::filesystem::path& user_dir) {
  PosterAssets assets;
  const auto font_file = base::path_from_utf8(POSTER_FONT_FILE);
  const auto user_font = base::resource_path(user_dir, font_file);
  // An empty user_dir, the default, means there is no user copy to look for, so it is tested
  // before the file system is asked.
  const auto poster_font = !user_dir.empty() && std::filesystem::exists(user_font)
                               ? user_font
                               : base::resource_path(resource_dir, font_file);
  if (std::filesystem::exists(poster_font)) {
    assets.fonts.push_back(read_font(poster_font));
  } else if (auto bundled = bundled_fonts(resource_dir); !bundled.empty()) {
    // Order matters to the drawings: the bundled list keeps the order of BUNDLED_FONT_FILES,
    // Persian before Latin.
    assets.fonts = std::move(bundled);
  } else {
    assets.fonts = system_fonts();
  }
  assets.logo_file = base::resource_path(resource_dir, base::path_from_utf8(LOGO_FILE));
  assets.watermark_text = std::move(watermark_text);
  return assets;
}

}  // namespace reelnest::imaging
