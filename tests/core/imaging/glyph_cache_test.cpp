// The glyph cache against the font engine asked afresh for every text, as a font without a
// cache draws: the same advances and the same coverage masks, byte for byte.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "core/imaging/glyph_cache.h"
#include "core/imaging/persian_text.h"
#include "core/imaging/poster_font.h"
#include "support/imaging_test_support.h"
#include "support/temp_dir.h"

namespace reelnest::imaging {
namespace {

// What one text should look like: its advance width in pixels, possibly fractional, and its
// coverage mask with the mask's offset from the text's origin.
struct Drawn {
  double width = 0;
  TextCoverage coverage;
};

// The text laid out by a font engine started for it alone, with the faces opened and sized anew.
Drawn drawn_afresh(const PosterAssets& assets, int pixel_size, std::string_view text) {
  FT_Library library = nullptr;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  std::vector<FT_Face> faces;
  for (const FontFile& file : assets.fonts) {
    FT_Face face = nullptr;
    // FreeType reads from these bytes without copying them, so the assets have to outlive the
    // faces opened here.
    EXPECT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(file.bytes->data()),
                                 static_cast<FT_Long>(file.bytes->size()), 0, &face),
              0);
    EXPECT_EQ(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)), 0);
    faces.push_back(face);
  }
  // FreeType measures in 64ths of a pixel; adding 32 before the shift rounds to the nearest pixel,
  // so 1000 (15.6 pixels) gives 16. The first font sets the baseline for every glyph, including
  // those taken from another font.
  const int ascender = static_cast<int>((faces.front()->size->metrics.ascender + 32) >> 6);
  struct Placed {
    Raster bitmap;
    int x;
    int y;
  };
  std::vector<Placed> placed;
  FT_Pos pen = 0;
  for (const char32_t c : code_points_of(text)) {
    FT_Face face = faces.front();
    FT_UInt index = 0;
    // The first font that has the character wins. If none has it, index ends as 0 and face is
    // still the first font, which draws its missing-glyph box.
    for (FT_Face candidate : faces) {
      if ((index = FT_Get_Char_Index(candidate, c)) != 0) {
        face = candidate;
        break;
      }
    }
    // Without hinting the advances keep their fractions instead of being rounded to whole pixels,
    // and embedded bitmaps are passed over in favour of outlines.
    EXPECT_EQ(FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
    EXPECT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.width > 0 && bitmap.rows > 0) {
      // The glyph slot is reused by the next load, so its pixels are copied now. They go row by
      // row because a row in memory (pitch) can be longer than the glyph is wide.
      Raster copy(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), 1);
      for (unsigned row = 0; row < bitmap.rows; ++row) {
        std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, bitmap.width,
                    copy.at(0, static_cast<int>(row)));
      }
      // The pen is rounded for placing but kept exact for adding up: at 100 (1.56 pixels) the
      // glyph goes to column 2, plus its own left offset. bitmap_top counts upwards from the
      // baseline, hence the subtraction.
      placed.push_back({std::move(copy),
                        static_cast<int>((pen + 32) >> 6) + face->glyph->bitmap_left,
                        ascender - face->glyph->bitmap_top});
    }
    // Also done for glyphs without pixels, so a space still takes up width.
    pen += face->glyph->advance.x;
  }
  FT_Done_FreeType(library);
  Drawn drawn{static_cast<double>(pen) / 64.0, {}};
  // For an empty text or a lone space there is no box to compute; the width is returned with an
  // empty coverage.
  if (placed.empty()) {
    return drawn;
  }
  // Finds the box around all glyphs. It need not start at 0, which is why left and top are
  // returned with the mask.
  int left = placed.front().x, top = placed.front().y, right = left, bottom = top;
  for (const Placed& p : placed) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x + p.bitmap.width);
    bottom = std::max(bottom, p.y + p.bitmap.height);
  }
  Raster mask(right - left, bottom - top, 1, 0);
  for (const Placed& p : placed) {
    for (int y = 0; y < p.bitmap.height; ++y) {
      for (int x = 0; x < p.bitmap.width; ++x) {
        std::uint8_t& target = mask.at(p.x - left, p.y - top + y)[x];
        // Where glyphs overlap the stronger coverage wins. Adding them could pass 255, and the
        // maximum does not depend on drawing order.
        target = std::max(target, p.bitmap.at(x, y)[0]);
      }
    }
  }
  drawn.coverage = {std::move(mask), left, top};
  return drawn;
}

// Built once and kept in a fixed order, since the expected results are looked up by position in
// this table.
const std::vector<std::string>& texts() {
  static const std::vector<std::string> table{
      prepare_persian_text("لومورا سیستم"),             // joined forms
      prepare_persian_text("امتیاز IMDb: 8.0 (۱۴۰۲)"),  // Persian with Latin and both digits
      "The Lord of the Rings: Return",
      "0123456789",
      "a\U0010FFFDb",  // a character no font has: the missing-glyph box
      " ",
      "",
  };
  return table;
}

constexpr int SIZES[] = {11, 24, 57};

// Widths are compared exactly, without a tolerance: they are whole 64ths of a pixel, which a
// double holds without rounding.
void expect_same(const Drawn& expected, const PosterFont& font, std::string_view text) {
  const TextCoverage coverage = font.render(text);
  EXPECT_EQ(font.measure(text), expected.width) << text << " at " << font.pixel_size();
  EXPECT_EQ(coverage.left, expected.coverage.left) << text;
  EXPECT_EQ(coverage.top, expected.coverage.top) << text;
  EXPECT_EQ(coverage.mask.width, expected.coverage.mask.width) << text;
  EXPECT_EQ(coverage.mask.height, expected.coverage.mask.height) << text;
  EXPECT_EQ(coverage.mask.bands, expected.coverage.mask.bands) << text;
  EXPECT_TRUE(coverage.mask.pixels == expected.coverage.mask.pixels)
      << text << " at " << font.pixel_size();
}

class GlyphCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets_ = test_support::test_assets(dir_.path(), false);
    // Must come before drawing, because drawn_afresh takes the first font without checking. A
    // failure here also keeps the test body from running.
    ASSERT_FALSE(assets_.fonts.empty()) << "a Persian-capable system font is needed";
    for (const int size : SIZES) {
      for (const std::string& text : texts()) {
        expected_.push_back(drawn_afresh(assets_, size, text));
      }
    }
  }

  // SetUp stores all texts of one size before the next size. With seven texts, size 2 and text 3
  // are at 2 * 7 + 3 = 17.
  const Drawn& expected(std::size_t size_index, std::size_t text_index) const {
    return expected_[size_index * texts().size() + text_index];
  }

  test::TempDir dir_;
  PosterAssets assets_;
  std::vector<Drawn> expected_;
};

TEST_F(GlyphCacheTest, CachedGlyphsDrawAndMeasureAsTheFontEngineDoes) {
  std::shared_ptr<FontGlyphs> glyphs;
  // Measured before drawn, then drawn from memory; sizes visited up and then down, so that the
  // faces are resized between glyphs of a size.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < std::size(SIZES); ++i) {
      // With three sizes the first pass visits 0, 1, 2 and the second 2, 1, 0.
      const std::size_t s = pass == 0 ? i : std::size(SIZES) - 1 - i;
      const PosterFont font(assets_, SIZES[s]);
      for (std::size_t t = 0; t < texts().size(); ++t) {
        EXPECT_EQ(font.measure(texts()[t]), expected(s, t).width);
        expect_same(expected(s, t), font, texts()[t]);
      }
    }
    glyphs = assets_.glyphs->glyphs_of(assets_.fonts);
    EXPECT_EQ(glyphs->engine_starts(), 1);  // the second pass never opens the faces
  }
  EXPECT_GT(glyphs->bytes(), 0u);

  // Without a cache each font loads its own glyphs, and draws the same.
  PosterAssets uncached = assets_;
  uncached.glyphs = nullptr;
  // Size index 1 is 24 pixels, so the expected entry and the font must name the same index.
  expect_same(expected(1, 0), PosterFont(uncached, SIZES[1]), texts()[0]);
  // With no fonts at all, measuring gives 0 and drawing an empty mask instead of failing.
  EXPECT_EQ(PosterFont(PosterAssets{}, 20).measure(texts()[0]), 0.0);
  EXPECT_EQ(PosterFont(PosterAssets{}, 20).render(texts()[0]).mask.width, 0);
}

// The limit of 4096 bytes is checked after each text, not just at the end. The second pass asks
// again for glyphs that may have been dropped in the first, and they must come back unchanged.
TEST_F(GlyphCacheTest, ACacheOverItsLimitForgetsGlyphsAndStillDrawsTheSame) {
  PosterAssets small = assets_;
  // Replaces the cache in the copy alone; assets_ keeps its own.
  small.glyphs = std::make_shared<GlyphCache>(std::size_t{4096});
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t s = 0; s < std::size(SIZES); ++s) {
      const PosterFont font(small, SIZES[s]);
      for (std::size_t t = 0; t < texts().size(); ++t) {
        expect_same(expected(s, t), font, texts()[t]);
        EXPECT_LE(small.glyphs->glyphs_of(small.fonts)->bytes(), 4096u);
      }
    }
  }
}

TEST_F(GlyphCacheTest, ThreadsDrawingAtOnceShareTheCache) {
  std::vector<std::thread> threads;
  // One counter per thread, sized before the threads start, so no two threads write to the same
  // element and the vector does not move. The counts are judged after joining.
  std::vector<int> mismatches(6, 0);
  for (std::size_t n = 0; n < mismatches.size(); ++n) {
    // n is captured by value because the loop changes it while threads run; the rest is captured
    // by reference and lives until the joins below.
    threads.emplace_back([&, n] {
      const PosterAssets copy = assets_;  // copies share the glyph cache
      for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < std::size(SIZES); ++i) {
          // Each thread starts at another place, so different glyphs are wanted at the same
          // moment: thread 4 takes sizes 1, 2, 0 and begins with text 4.
          const std::size_t s = (i + n) % std::size(SIZES);
          const PosterFont font(copy, SIZES[s]);
          for (std::size_t t = 0; t < texts().size(); ++t) {
            const std::string& text = texts()[(t + n) % texts().size()];
            const Drawn& want = expected(s, (t + n) % texts().size());
            const TextCoverage got = font.render(text);
            if (font.measure(text) != want.width || got.left != want.coverage.left ||
                got.top != want.coverage.top || !(got.mask.pixels == want.coverage.mask.pixels)) {
              ++mismatches[n];
            }
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(mismatches, std::vector<int>(mismatches.size(), 0));
  // Six threads may all find the cache empty at the start, yet the engine must have been started
  // once between them.
  EXPECT_EQ(assets_.glyphs->glyphs_of(assets_.fonts)->engine_starts(), 1);
}

}  // namespace
}  // namespace reelnest::imaging
