#include "core/imaging/persian_text.h"

#include <gtest/gtest.h>

#include "core/imaging/poster_font.h"
#include "support/imaging_test_support.h"
#include "support/temp_dir.h"

namespace reelnest::imaging {
namespace {

std::u32string prepared(std::string_view text) {
  return code_points_of(prepare_persian_text(text));
}

TEST(PersianText, ShapesLigatesAndReordersIntoVisualOrder) {
  struct Case {
    std::string_view text;
    std::u32string expected;
  };
  const Case cases[] = {
      // initial seen, lam-alef final, then meem, which alef does not join: right to left
      {"سلام", U"\uFEE1\uFEFC\uFEB3"},
      // diacritics go: "سَلام" draws as "سلام"
      {"سَلام", U"\uFEE1\uFEFC\uFEB3"},
      // Persian letters: gaf initial, final kaf... "گرگ" = gaf-initial, reh-final, gaf-isolated
      {"گرگ", U"\uFB92\uFEAE\uFB94"},
      // the zero-width non-joiner keeps the forms apart and leaves no glyph behind
      {"می\u200Cشود", U"\uFEA9\uFEEE\uFEB7\uFBFD\uFEE3"},
      // Latin text keeps its order; a mixed line follows its first strong character
      {"IMDb 8.0", U"IMDb 8.0"},
      {"", U""},
      // invisible format characters steer the order and are never drawn
      {"\u202Bسلام\u202C", U"\uFEE1\uFEFC\uFEB3"},
      {"\u2067سلام\u2069\uFEFF", U"\uFEE1\uFEFC\uFEB3"},
      {"IMDb\u200B 8.0\u00AD\u2060", U"IMDb 8.0"},
      {"abc!", U"abc!"},
      {"\u200Fabc!", U"!abc"},  // the right-to-left mark makes the line right to left
      // a cut-off UTF-8 sequence is one replacement character, not a read past the end
      {"abc\xD9", U"abc\uFFFD"},
      {"ab\xF0\x9F\x98", U"ab\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(prepared(c.text), c.expected) << c.text;
  }
}

TEST(PersianText, ARightToLeftLineKeepsItsLatinWordsReadable) {
  const std::u32string line = prepared("امتیاز IMDb: 8.0");
  // Visual order: "IMDb: 8.0" stays left to right, the Persian label ends the line.
  EXPECT_EQ(line.substr(0, 9), U"IMDb: 8.0");
  EXPECT_EQ(line.back(), U'\uFE8D');  // isolated alef, the label's first letter, drawn last
}

TEST(PosterFontTest, MeasuresAdvanceWidthsAndRendersBelowTheAscenderLine) {
  test::TempDir dir;
  const PosterAssets assets = test_support::test_assets(dir.path(), false);
  ASSERT_FALSE(assets.fonts.empty()) << "a Persian-capable system font is needed";
  const PosterFont small(assets, 20);
  const PosterFont large(assets, 40);
  const std::string text = prepare_persian_text("لومورا سیستم");
  EXPECT_GT(small.measure(text), 20.0);
  EXPECT_NEAR(large.measure(text), 2 * small.measure(text), 2.0);
  EXPECT_GT(small.measure("Reelnest"), 0.0);  // Latin comes from the second face
  const TextCoverage coverage = large.render(text);
  EXPECT_GE(coverage.top, 0);
  EXPECT_LE(coverage.mask.width, static_cast<int>(large.measure(text)) + 4);
  EXPECT_EQ(PosterFont(PosterAssets{}, 20).measure(text), 0.0);
}

}  // namespace
}  // namespace reelnest::imaging
