/*
 * Renders a line of text into a positioned box and compares such boxes, whose corners are
 * inclusive.
 */
#include "core/imaging/placed_text.h"

#include <utility>

namespace reelnest::imaging {

bool boxes_overlap(Box a, Box b) {
  // Boxes sharing one pixel column overlap: x1 = 9 meets x0 = 9, but not x0 = 10.
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

bool box_inside(Box inner, Box outer) {
  return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 &&
         inner.y1 <= outer.y1;
}

PlacedText place_text(const PosterFont& font, std::string text, int x, int y) {
  PlacedText placed;
  placed.coverage = font.render(text);
  // Moved only after render() has read it.
  placed.text = std::move(text);
  placed.size = font.pixel_size();
  placed.x = x;
  placed.y = y;
  const TextCoverage& c = placed.coverage;
  placed.box = {x + c.left, y + c.top, x + c.left + c.mask.width - 1,
                y + c.top + c.mask.height - 1};
  return placed;
}

}  // namespace reelnest::imaging
