#pragma once

#include <cstdint>
#include <vector>

#include "core/imaging/raster.h"

namespace reelnest::imaging {

// A picture reduced by a whole factor while its rows arrive one by one, so that a decoder never
// holds the picture at its full size: each pixel of the result is the mean of the block of
// factor x factor pixels it stands for (the blocks at the right and bottom edges may be
// narrower). Factor 1 copies the rows.
class RowReduction {
 public:
  RowReduction(int width, int height, int bands, int factor);

  // The next row of the picture, `width` x `bands` bytes.
  void add_row(const std::uint8_t* row);
  // The result, once every row has been added.
  Raster take() { return std::move(result_); }

 private:
  void write_block_row();

  int width_;
  int height_;
  int bands_;
  int factor_;
  int rows_in_ = 0;      // rows added so far
  int rows_summed_ = 0;  // of the block row being summed
  std::vector<std::uint64_t> sums_;
  Raster result_;
};

}  // namespace reelnest::imaging
