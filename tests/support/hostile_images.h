#pragma once

#include <string>

#include "core/imaging/raster.h"

namespace reelnest::imaging::test_support {

// Pictures made to take a decoder's time or memory, small as files.

// A w x h RGBA PNG of 16 bits a sample, its left half `left` and right half `right` (each
// channel's 8 bits repeated into 16). Rows that repeat deflate to almost nothing: 7000 x 7000
// is about 380 KB.
std::string sixteen_bit_png(int w, int h, Rgba left, Rgba right);

// A progressive w x h JPEG of one grey whose last scan comes `repeats` more times before its
// end: every copy is decoded over the whole picture again.
std::string repeated_scan_jpeg(int w, int h, int repeats);

// A JPEG as libjpeg writes it, progressive or baseline, grey (1 band) or RGB 4:4:4 (3), in one
// grey, written row by row.
std::string flat_jpeg(int w, int h, int bands, bool progressive);

}  // namespace reelnest::imaging::test_support
