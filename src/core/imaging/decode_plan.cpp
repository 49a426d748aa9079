/*
 * Turns what a caller will do with a picture into two bounds on its decode: a whole-number
 * reduction factor and a deadline. The factor follows from the drawn size or the fit box first and
 * from the byte cap last. A call to reduction() also stores the declared size that declared()
 * hands back, so the order of the two matters.
 */
#include "core/imaging/decode_plan.h"

#include <algorithm>
#include <string>

#include "core/imaging/fit_in_box.h"
#include "core/imaging/image_codec.h"

namespace reelnest::imaging {
namespace {

// Each side is widened to size_t before multiplying, so a large picture's byte count does not
// overflow int.
std::size_t decoded_bytes(int width, int height, int bands, int factor) {
  return static_cast<std::size_t>(reduced_side(width, factor)) *
         static_cast<std::size_t>(reduced_side(height, factor)) * static_cast<std::size_t>(bands);
}

}  // namespace

DecodeOptions drawn_at_least(base::ImageSize size) {
  DecodeOptions options;
  options.at_least = size;
  return options;
}

DecodeOptions drawn_small(base::ImageSize size) {
  DecodeOptions options = drawn_at_least(size);
  options.reduce_any_size = true;
  return options;
}

DecodeOptions fitted_within(base::ImageSize box) {
  DecodeOptions options;
  options.fit_within = box;
  return options;
}

int reduced_side(int side, int factor) {
  return (side + factor - 1) / factor;
}

DecodePlan::DecodePlan(const DecodeOptions& options)
    : options_(options), deadline_(std::chrono::steady_clock::now() + options.time_limit) {}

int DecodePlan::reduction(int width, int height, int bands) const {
  declared_ = {width, height, bands};
  base::ImageSize least = options_.at_least;
  if (options_.fit_within) {
    least = size_within({width, height}, *options_.fit_within);
  }
  int factor = 1;
  const bool large =
      options_.reduce_any_size || decoded_bytes(width, height, bands, 1) > REDUCE_PAST_BYTES;
  if (large && (least.width > 0 || least.height > 0)) {
    // Division rounds down, so neither side ends below its minimum: 2000x3000 with 3 bands
    // (18,000,000 bytes, past the threshold) drawn at 400x500 gives min(5, 6) = 5, hence 400x600.
    // A zero minimum yields the full side length, which leaves the choice to the other side.
    const int by_width = least.width > 0 ? width / least.width : width;
    const int by_height = least.height > 0 ? height / least.height : height;
    // A picture smaller than its drawn size gives a quotient of 0; the factor must stay at least 1
    // because reduced_side divides by it.
    factor = std::max(1, std::min(by_width, by_height));
  }
  // The byte cap wins over the drawn size: 10000x10000 with 3 bands is 300,000,000 bytes, so the
  // factor rises to 2 (75,000,000) even if the caller wanted it whole.
  while (decoded_bytes(width, height, bands, factor) > MAX_DECODED_BYTES) {
    ++factor;
  }
  return factor;
}

bool DecodePlan::keeps_whole(const DeclaredPicture& picture) const {
  if (options_.fit_within) {
    const base::ImageSize fitted =
        size_within({picture.width, picture.height}, *options_.fit_within);
    if (fitted.width != picture.width || fitted.height != picture.height) {
      return false;
    }
  }
  // reduction() would record the size; a copy keeps this plan's record as it is.
  return DecodePlan(options_).reduction(picture.width, picture.height, picture.bands) == 1;
}

bool DecodePlan::expired() const {
  return std::chrono::steady_clock::now() >= deadline_;
}

void DecodePlan::check_time() const {
  if (expired()) {
    time_out();
  }
}

void DecodePlan::time_out() const {
  throw ImageDecodeError("decoding the image took longer than " +
                         std::to_string(options_.time_limit.count()) + " ms");
}

}  // namespace reelnest::imaging
