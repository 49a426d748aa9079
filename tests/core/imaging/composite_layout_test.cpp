#include "core/imaging/composite_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/fact_keys.h"
#include "core/imaging/composite_poster.h"
#include "core/imaging/folder_icon.h"
#include "core/imaging/folder_mask.h"
#include "core/imaging/persian_text.h"
#include "core/imaging/poster_facts.h"
#include "core/imaging/rounded_frame.h"
#include "support/fake_http_server.h"
#include "support/imaging_test_support.h"
#include "support/temp_dir.h"

namespace reelnest::imaging {
namespace {

constexpr Box THUMBNAIL_FRAMES{350, 1055, 1650, 1401};

Box grow(Box box) {
  return {box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1};
}

std::string describe(const PlacedText& line) {
  return line.text + " @(" + std::to_string(line.box.x0) + "," + std::to_string(line.box.y0) +
         ")-(" + std::to_string(line.box.x1) + "," + std::to_string(line.box.y1) + ") size " +
         std::to_string(line.size);
}

class CompositeLayout : public ::testing::Test {
 protected:
  CompositeLayout()
      : assets_(test_support::test_assets(dir_.path())),
        fonts_(assets_),
        fixture_(test::fixture_json("imaging/hostile_lengths.json")) {}

  test::TempDir dir_;
  PosterAssets assets_;
  FontSizes fonts_;
  store::Json fixture_;
};

// Hostile lengths and today's short titles, with and without a thumbnail row.
TEST_F(CompositeLayout, EveryTextStaysInItsPanelClearOfTheLogoAndOfEachOther) {
  for (const store::Json& c : fixture_["cases"]) {
    for (const bool thumbnails : {true, false}) {
      SCOPED_TRACE(c["name"].get<std::string>() + (thumbnails ? " with thumbnails" : ""));
      const std::vector<std::string> cast = c["cast"].get<std::vector<std::string>>();
      const std::vector<std::string> names(cast.begin(), cast.begin() + 4);
      const CompositeText text = layout_composite_text(
          fonts_, assets_, c["info_dict"], c["summary"].get<std::string>(), names, thumbnails);
      ASSERT_FALSE(text.panel.empty());
      EXPECT_GE(text.branding_box.x0, INFO_PANEL_INSIDE.x0);
      for (std::size_t i = 0; i < text.panel.size(); ++i) {
        const PlacedText& line = text.panel[i];
        EXPECT_TRUE(box_inside(line.box, INFO_PANEL_INSIDE)) << describe(line);
        EXPECT_FALSE(boxes_overlap(line.box, text.branding_box)) << describe(line);
        if (i > 0) {
          // Lines follow each other down the panel; only the tips of one line's descenders
          // may reach the rows of the next one's ascenders.
          const Box& above = text.panel[i - 1].box;
          EXPECT_LT(above.y0, line.box.y0) << describe(line);
          EXPECT_LE(above.y1 - line.box.y0, line.size / 4) << describe(line);
        }
      }
      ASSERT_EQ(text.cast_row.portrait_x.size(), 4u);
      const int portrait_bottom = text.cast_row.portrait_y + text.cast_row.portrait_size;
      if (thumbnails) {
        EXPECT_GT(text.cast_row.portrait_y, THUMBNAIL_FRAMES.y1);
      }
      ASSERT_GE(text.names.size(), 4u);
      for (std::size_t i = 0; i < text.names.size(); ++i) {
        const PlacedText& name = text.names[i];
        EXPECT_TRUE(box_inside(name.box, {0, portrait_bottom + 1, 1999, 1499})) << describe(name);
        for (std::size_t k = i + 1; k < text.names.size(); ++k) {
          // Adjacent boxes keep at least a pixel of space between them.
          EXPECT_FALSE(boxes_overlap(grow(name.box), text.names[k].box))
              << describe(name) << " / " << describe(text.names[k]);
        }
      }
    }
  }
}

TEST_F(CompositeLayout, LongTextsShrinkWrapAndEndWithAnEllipsis) {
  const store::Json& hostile = fixture_["cases"][0];
  const CompositeText text = layout_composite_text(fonts_, assets_, hostile["info_dict"],
                                                   hostile["summary"].get<std::string>(), {}, true);
  const auto has_ellipsis = [](const PlacedText& line) {
    return line.text.find(ELLIPSIS) != std::string::npos;
  };
  // The 60-character title: too wide for one line even at 60 %, it takes two lines of one size,
  // and the facts move down by the second line.
  ASSERT_GE(text.panel.size(), 3u);
  EXPECT_GE(text.panel[0].size, 29);
  EXPECT_EQ(text.panel[1].size, text.panel[0].size);
  EXPECT_EQ(text.panel[1].y, 72 + line_step(text.panel[0].size));
  EXPECT_EQ(text.panel[2].y, text.panel[1].y + 70);
  // Ten companies and eight actors: wrapped at 70 % onto a second line (or cut there).
  int small_fact_lines = 0;
  for (const PlacedText& line : text.panel) {
    if (line.size == 26) {
      ++small_fact_lines;
    }
  }
  EXPECT_GE(small_fact_lines, 4);
  // The 1,500-character summary ends with "…" on its last line, just above the panel's bottom.
  const PlacedText& last = text.panel.back();
  EXPECT_EQ(last.size, 32);
  EXPECT_TRUE(has_ellipsis(last)) << describe(last);
  EXPECT_GT(last.box.y1, INFO_PANEL_INSIDE.y1 - 60);
  // Nothing else is cut: every other line is whole.
  EXPECT_EQ(std::count_if(text.panel.begin(), text.panel.end() - 1, has_ellipsis),
            std::count_if(text.panel.begin(), text.panel.end() - 1, [](const PlacedText& l) {
              return l.size == 26 && l.text.find(ELLIPSIS) != std::string::npos;
            }));

  // The short title keeps its size and place; its summary is whole.
  const store::Json& short_case = fixture_["cases"][1];
  const CompositeText plain = layout_composite_text(
      fonts_, assets_, short_case["info_dict"], short_case["summary"].get<std::string>(), {}, true);
  EXPECT_EQ(plain.panel[0].size, 48);
  EXPECT_EQ(plain.panel[0].y, 72);
  EXPECT_EQ(plain.panel[1].y, 142);
  for (const PlacedText& line : plain.panel) {
    EXPECT_FALSE(has_ellipsis(line)) << describe(line);
    EXPECT_LE(line.box.x1, 1282);
  }
}

// A fact row whose second line falls below the bottom ends its first line with "…"; the text
// carried over from the second line follows the ", " it broke at, at any column width.
TEST_F(CompositeLayout, AFactRowCutAtTheBottomKeepsTheSeparatorsBetweenItsItems) {
  const store::Json info_dict = {
      {std::string(base::INFO_COMPANY),
       "Warner Bros. Pictures, Amblin Entertainment, Animation, Year of the Rat Pictures, "
       "Legendary Entertainment, Metro-Goldwyn-Mayer Studios, Village Roadshow Pictures"}};
  const char* const merged[] = {"Pictures Amblin",    "Entertainment Animation", "Animation Year",
                                "Pictures Legendary", "Entertainment Metro",     "Studios Village"};
  for (int width = 500; width <= 1200; width += 20) {
    SCOPED_TRACE(width);
    PanelArea area;
    area.left = area.right - width;
    area.branding = {0, -200, 0, -150};  // clear of the column
    area.bottom = area.top + 55;         // room for one line of the row
    const std::vector<PlacedText> panel = layout_info_panel(fonts_, info_dict, "", area);
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_NE(panel[0].text.find(ELLIPSIS), std::string::npos) << panel[0].text;
    for (const char* pair : merged) {
      EXPECT_EQ(panel[0].text.find(pair), std::string::npos) << panel[0].text;
    }
  }
}

TEST(PosterFacts, NumbersReadAsNumbersOnlyOnThePoster) {
  struct Case {
    std::string_view key;
    store::Json value;
    std::optional<std::string> shown;
  };
  const Case cases[] = {
      {"بودجه", 63000000, "63,000,000 $"},
      {"درآمد", 463517383, "463,517,383 $"},
      {"درآمد", 999, "999 $"},
      {"بودجه", 0, std::nullopt},
      {"تعداد رأیها", 24615, "24,615"},
      {"تعداد رأیها", 1000, "1,000"},
      {"زمان", 136, "136 دقیقه"},
      {"زمان", "-", std::nullopt},
      {"امتیاز IMDb", 8.0, "8.0"},
      {"سال", 1999, "1999"},
      {"بودجه", "نامشخص", "نامشخص"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(displayed_fact(c.key, c.value), c.shown) << c.key << " " << c.value.dump();
  }
  EXPECT_EQ(group_digits(-1234567), "-1,234,567");
  EXPECT_EQ(group_digits(0), "0");
}

TEST(RoundedFrame, RingsMeetWithoutGapsAndTheEdgesAreSmooth) {
  const Rgb background{255, 0, 255};
  Raster image = test_support::solid(120, 120, background);
  std::vector<Rgb> rings(18, Rgb{0, 200, 0});
  rings[0] = {0, 0, 250};
  draw_rounded_frame(image, {10, 10, 109, 109}, 20, rings);
  // Straight edges: ring k is the k-th column; inside the frame nothing changes.
  EXPECT_EQ(image.rgb(10, 60), (Rgb{0, 0, 250}));
  EXPECT_EQ(image.rgb(11, 60), (Rgb{0, 200, 0}));
  EXPECT_EQ(image.rgb(27, 60), (Rgb{0, 200, 0}));
  EXPECT_EQ(image.rgb(28, 60), background);
  EXPECT_EQ(image.rgb(9, 60), background);
  // Along the corner's diagonal, from just inside the outer curve to just outside the inner
  // one, the background never shows (one-pixel outlines leave holes there).
  for (int d = 18; d <= 32; ++d) {
    EXPECT_EQ(image.rgb(d, d).r, 0) << d;
  }
  // The outer curve is anti-aliased: some pixel mixes the frame with the background.
  int mixed = 0;
  for (int y = 10; y < 30; ++y) {
    for (int x = 10; x < 30; ++x) {
      const Rgb p = image.rgb(x, y);
      mixed += p.r > 10 && p.r < 245 ? 1 : 0;
    }
  }
  EXPECT_GT(mixed, 5);
}

TEST(FolderIconTitle, StartsAfterTheCornerMarkAndStaysOnTheTab) {
  test::TempDir dir;
  const PosterAssets assets = test_support::test_assets(dir.path(), false);
  FontSizes fonts(assets);
  const store::Json fixture = test::fixture_json("imaging/hostile_lengths.json");
  const int w = FOLDER_MASK_SIZE;
  const int leg = static_cast<int>(0.32 * w);
  for (const std::string& title : fixture["icon_titles"].get<std::vector<std::string>>()) {
    for (const bool mark : {true, false}) {
      SCOPED_TRACE(title + (mark ? " with the corner mark" : ""));
      const PlacedText placed = layout_tab_title(fonts, title, w, w, mark);
      ASSERT_LE(placed.box.x0, placed.box.x1);
      EXPECT_GE(placed.box.x0, 32);
      EXPECT_LE(placed.box.x1, 252);
      EXPECT_GE(placed.size, 19);
      if (mark) {
        EXPECT_GT(placed.box.x0 + placed.box.y0, leg);  // the ink's top-left corner is clear
      }
      const bool cut = placed.text.find(ELLIPSIS) != std::string::npos;
      EXPECT_EQ(cut, code_points_of(title).size() > 18 && placed.size == 19) << describe(placed);
    }
  }
  // Drawn on the icon, the whole title shows: its white ink is not painted over by the mark.
  const Raster mask = draw_folder_mask();
  const Raster poster = test_support::solid(300, 450, Rgb{20, 90, 200});
  const Raster marked = folder_icon_image(assets, poster, mask, "The Matrix", "dub");
  const Raster unmarked = folder_icon_image(assets, poster, mask, "The Matrix", "other");
  const PlacedText placed = layout_tab_title(fonts, "The Matrix", w, w, true);
  int hidden = 0;
  for (int y = placed.box.y0; y <= placed.box.y1; ++y) {
    for (int x = placed.box.x0; x <= placed.box.x1; ++x) {
      hidden += marked.rgba(x, y) == Rgba{255, 204, 0, 255} ? 1 : 0;
    }
  }
  EXPECT_EQ(hidden, 0);
  EXPECT_NE(marked.pixels, unmarked.pixels);
}

}  // namespace
}  // namespace reelnest::imaging
