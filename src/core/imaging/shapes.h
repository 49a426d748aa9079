#pragma once

#include "core/imaging/raster.h"

// Filled and outlined shapes without anti-aliasing. Boxes are given by inclusive corners
// (x0, y0)-(x1, y1) and clipped at the image's edges.
namespace reelnest::imaging {

struct Box {
  int x0;
  int y0;
  int x1;
  int y1;
};

// The inclusive x range x0..x1 of a row of pixels.
struct Span {
  int x0;
  int x1;
};

// The pixels of row y inside the rounded rectangle filled below, not clipped; empty (x0 > x1)
// off it.
Span rounded_rectangle_span(Box box, int radius, int y);

void fill_rectangle(Raster& image, Box box, Rgba colour);

// The one-pixel (or `width`-pixel) outline of a rectangle, drawn inside the box.
void outline_rectangle(Raster& image, Box box, Rgba colour, int width = 1);

// A rectangle whose corners are quarter circles of `radius` (a pixel belongs to a corner when
// its distance from the circle's centre is at most the radius).
void fill_rounded_rectangle(Raster& image, Box box, int radius, Rgba colour);

// The outline of that shape, `width` pixels deep inside its edge.
void outline_rounded_rectangle(Raster& image, Box box, int radius, Rgba colour, int width = 1);

// The ellipse inscribed in the box.
void fill_ellipse(Raster& image, Box box, Rgba colour);

// The right triangle (0, 0), (leg, 0), (0, leg): every pixel with x + y <= leg.
void fill_corner_triangle(Raster& image, int leg, Rgba colour);

// A one-channel mask of w x h holding the filled rounded rectangle `box` in 255 on 0.
Raster rounded_rectangle_mask(int w, int h, Box box, int radius);

// A one-channel mask of w x h holding the filled ellipse `box` in 255 on 0.
Raster ellipse_mask(int w, int h, Box box);

}  // namespace reelnest::imaging
