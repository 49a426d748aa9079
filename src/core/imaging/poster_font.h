#pragma once

#include <memory>
#include <string_view>
#include <vector>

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
// a character the first face lacks is taken from the next face that has it.
class PosterFont {
 public:
  // Throws when a font file cannot be loaded. With no font files it draws and measures nothing.
  PosterFont(const PosterAssets& assets, int pixel_size);
  PosterFont(PosterFont&&) noexcept;
  PosterFont& operator=(PosterFont&&) noexcept;
  ~PosterFont();

  int pixel_size() const { return pixel_size_; }

  // Advance width of the run in pixels (fractional).
  double measure(std::string_view text) const;

  TextCoverage render(std::string_view text) const;

 private:
  struct Faces;
  int pixel_size_;
  std::unique_ptr<Faces> faces_;
};

}  // namespace reelnest::imaging
