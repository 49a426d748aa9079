/*
 * Measures and draws text as a run of glyphs from the glyph cache. render places the bitmaps along
 * a moving pen, finds the rectangle that encloses them, and merges them into one mask of just that
 * size.
 */
#include "core/imaging/poster_font.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/imaging/persian_text.h"

namespace reelnest::imaging {

PosterFont::PosterFont(const PosterAssets& assets, int pixel_size) : pixel_size_(pixel_size) {
  if (assets.fonts.empty()) {
    return;
  }
  const auto cache = assets.glyphs ? assets.glyphs : std::make_shared<GlyphCache>();
  glyphs_ = cache->glyphs_of(assets.fonts);
}

double PosterFont::measure(std::string_view text) const {
  if (!glyphs_) {
    return 0.0;
  }
  // Advances are in 64ths of a pixel: 100 is 1.5625 pixels.
  return static_cast<double>(glyphs_->advance_of(pixel_size_, code_points_of(text))) / 64.0;
}

TextCoverage PosterFont::render(std::string_view text) const {
  TextCoverage coverage;
  const std::u32string characters = code_points_of(text);
  if (!glyphs_ || characters.empty()) {
    return coverage;
  }
  const FontGlyphs::Run run = glyphs_->rendered_run(pixel_size_, characters);
  struct Placed {
    const Raster* bitmap;
    int x;
    int y;
  };
  std::vector<Placed> placed;
  placed.reserve(run.glyphs.size());
  std::int64_t pen = 0;
  for (const auto& glyph : run.glyphs) {
    if (glyph->bitmap.width > 0 && glyph->bitmap.height > 0) {
      // Only the drawn position is rounded, so errors do not add up along the line: pen 100 gives
      // (100 + 32) >> 6 = 2.
      placed.push_back({&glyph->bitmap, static_cast<int>((pen + 32) >> 6) + glyph->left,
                        run.ascender - glyph->top});
    }
    // Glyphs without a bitmap move the pen too, which keeps the gaps of spaces.
    pen += glyph->advance;
  }
  if (placed.empty()) {
    return coverage;
  }
  int left = placed.front().x;
  int top = placed.front().y;
  int right = left;
  int bottom = top;
  for (const Placed& p : placed) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    // right and bottom lie one past the last pixel, so the differences below are the mask's size.
    right = std::max(right, p.x + p.bitmap->width);
    bottom = std::max(bottom, p.y + p.bitmap->height);
  }
  coverage.mask = Raster(right - left, bottom - top, 1, 0);
  coverage.left = left;
  coverage.top = top;
  for (const Placed& p : placed) {
    for (int y = 0; y < p.bitmap->height; ++y) {
      const std::uint8_t* source = p.bitmap->at(0, y);
      std::uint8_t* target = coverage.mask.at(p.x - left, p.y - top + y);
      for (int x = 0; x < p.bitmap->width; ++x) {
        // Where glyph boxes overlap the stronger coverage stays; plain copying would let one
        // glyph's blank pixels erase its neighbour.
        target[x] = std::max(target[x], source[x]);
      }
    }
  }
  return coverage;
}

}  // namespace reelnest::imaging
