/*
 * Shrinks a picture by averaging blocks while its rows arrive in order, holding one row of sums
 * per channel. Each added row goes into the sums, and when a block row is full or the picture
 * ends, they become one result row and are cleared. With factor 1 the rows are copied straight to
 * the result and the sums stay empty.
 */
#include "core/imaging/row_reduction.h"

#include <algorithm>
#include <cstring>

#include "core/imaging/decode_plan.h"

namespace reelnest::imaging {

RowReduction::RowReduction(int width, int height, int bands, int factor)
    : width_(width),
      height_(height),
      bands_(bands),
      factor_(factor),
      result_(reduced_side(width, factor), reduced_side(height, factor), bands) {
  if (factor_ > 1) {
    sums_.assign(static_cast<std::size_t>(result_.width) * static_cast<std::size_t>(bands_), 0);
  }
}

void RowReduction::add_row(const std::uint8_t* row) {
  // Surplus rows are ignored, since they would land below the result's last row.
  if (rows_in_ >= height_) {
    return;
  }
  ++rows_in_;
  const auto bands = static_cast<std::size_t>(bands_);
  if (factor_ == 1) {
    std::memcpy(result_.at(0, rows_in_ - 1), row, static_cast<std::size_t>(width_) * bands);
    return;
  }
  const auto factor = static_cast<std::size_t>(factor_);
  const auto width = static_cast<std::size_t>(width_);
  for (std::size_t x = 0; x < width; ++x) {
    // The division comes first: with factor 4 and 3 bands, column 6 adds to the sums from index 3.
    std::uint64_t* sum = sums_.data() + x / factor * bands;
    const std::uint8_t* pixel = row + x * bands;
    for (std::size_t b = 0; b < bands; ++b) {
      sum[b] += pixel[b];
    }
  }
  ++rows_summed_;
  if (rows_summed_ == factor_ || rows_in_ == height_) {
    write_block_row();
  }
}

void RowReduction::write_block_row() {
  std::uint8_t* out = result_.at(0, (rows_in_ - 1) / factor_);
  const auto bands = static_cast<std::size_t>(bands_);
  for (int x = 0; x < result_.width; ++x) {
    // Edge blocks divide by the pixels they hold: width 10 with factor 4 leaves 2 columns for
    // block 2.
    const int columns = std::min(factor_, width_ - x * factor_);
    const auto count =
        static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows_summed_);
    for (std::size_t b = 0; b < bands; ++b) {
      const std::size_t at = static_cast<std::size_t>(x) * bands + b;
      // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3.
      out[at] = static_cast<std::uint8_t>((sums_[at] + count / 2) / count);
    }
  }
  std::fill(sums_.begin(), sums_.end(), 0);
  rows_summed_ = 0;
}

}  // namespace reelnest::imaging
