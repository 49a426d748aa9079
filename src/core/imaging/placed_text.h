#pragma once

#include <string>

#include "core/imaging/poster_font.h"
#include "core/imaging/shapes.h"
#include "core/imaging/soft_shadow_text.h"

namespace reelnest::imaging {

// One line of text as it will be drawn: prepared, rendered, and placed with (x, y) the left end
// of its ascender line; `box` holds its ink in canvas pixels (inclusive corners).
struct PlacedText {
  std::string text;
  int size = 0;
  int x = 0;
  int y = 0;
  TextCoverage coverage;
  Box box{0, 0, -1, -1};
  SoftShadow shadow{};
};

bool boxes_overlap(Box a, Box b);
bool box_inside(Box inner, Box outer);

// `text` (ready to draw) rendered in the font and placed at (x, y), with its ink box.
PlacedText place_text(const PosterFont& font, std::string text, int x, int y);

}  // namespace reelnest::imaging
