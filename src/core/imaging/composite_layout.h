#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/imaging/placed_text.h"
#include "core/imaging/poster_font.h"
#include "core/imaging/shapes.h"
#include "core/imaging/soft_shadow_text.h"
#include "core/imaging/text_fitting.h"
#include "core/store/json_text.h"

namespace reelnest::imaging {

// Where the info panel's text column may draw: lines end at `right`, start no further left than
// `left`, and keep their ink above `bottom`; lines level with `branding` start right of it.
struct PanelArea {
  int right = 1278;
  int left = 33;
  int top = 72;
  int bottom = 1002;
  Box branding{60, 60, 159, 159};
  int branding_gap = 24;
};

// The title, the fact rows and the summary of the info panel, right-aligned, each fitted to
// the column: a line too wide is drawn smaller, then wrapped, then cut with "…"; rows follow
// the real number of lines, and what does not fit above the panel's bottom is left out (the
// summary's last line then ends with "…").
std::vector<PlacedText> layout_info_panel(FontSizes& fonts, const store::Json& info_dict,
                                          std::string_view summary, const PanelArea& area);

// Where the names under the actor portraits go: name i is centred under the portrait at
// `portrait_x[i]` (`portrait_size` wide) and kept within `cell_width` around that centre, from
// `y` down to `bottom`.
struct NameRow {
  std::vector<int> portrait_x;
  int portrait_y = 1380;
  int portrait_size = 80;
  int cell_width = 94;
  int y = 1465;
  int bottom = 1497;
};

// The actor row for `count` portraits, centred on the canvas 100 pixels apart. Under a
// thumbnail row the portraits are drawn smaller, below the thumbnails' frames.
NameRow portrait_row(int count, bool below_thumbnails);

std::vector<PlacedText> layout_cast_names(FontSizes& fonts, const std::vector<std::string>& names,
                                          const NameRow& row);

// The summary split into lines no wider than `width` in the font, at its runs of white space
// (a word too wide for a line is broken between its characters).
std::vector<std::string> wrap_summary(std::string_view summary, const PosterFont& font,
                                      double width);

}  // namespace reelnest::imaging
