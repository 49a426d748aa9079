#pragma once

#include <memory>
#include <string_view>

#include "core/imaging/glyph_cache.h"
#include "core/imaging/poster_assets.h"
#include "core/imaging/raster.h"

namespace reelnest::imaging {

// A text's glyph coverage: `mask` (one channel) belongs with its top-left corner at
// (x + left, y + top) for a text drawn at (x, y), the left end of its ascender line.
struct TextCoverage {
  Raster mask;
  int left = 0;
  int top = 0;
};

// The poster font (or its system fall-back) at a pixel size. Text is laid out as a plain
// left-to-right run of glyphs at their advance widths, without shaping, kerning or reordering;
// a character the first face lacks is taken from the next face that has it. Its glyphs come
// from the assets' glyph cache, so fonts made anew for each drawing load nothing twice.
class PosterFont {
 public:
  // With no font files it draws and measures nothing. Measuring and drawing throw when a font
  // file cannot be loaded.
  PosterFont(const PosterAssets& assets, int pixel_size);

  int pixel_size() const { return pixel_size_; }

  // Advance width of the run in pixels (fractional).
  double measure(std::string_view text) const;

  TextCoverage render(std::string_view text) const;

 private:
  int pixel_size_;
  std::shared_ptr<FontGlyphs> glyphs_;  // null: no font
};

}  // namespace reelnest::imaging
