// Pictures from the internet and from the user: decoding, the finish a custom poster gets, and
// encoding again.
#include "core/imaging/image_codec.h"
#include "core/imaging/optimize_image.h"
#include "fuzz_support.h"

using namespace reelnest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  imaging::Raster image;
  try {
    image = imaging::decode_image(fuzz::text_of(data, size));
  } catch (const imaging::ImageDecodeError&) {
    // Only ImageDecodeError counts as a refusal of the input. Anything else that is thrown leaves
    // the function and ends the run as a finding.
    return 0;
  }
  fuzz::require(image.width > 0 && image.height > 0 && image.bands >= 1 && image.bands <= 4,
                "a decoded image has pixels and one to four channels");
  // The factors are widened before they are multiplied, so the product is not formed in a narrower
  // type. A 2 by 3 picture with 4 bands must hold 24 values.
  fuzz::require(image.pixels.size() == static_cast<std::size_t>(image.width) *
                                           static_cast<std::size_t>(image.height) *
                                           static_cast<std::size_t>(image.bands),
                "a decoded image holds every pixel");
  const imaging::Raster png = imaging::decode_image(imaging::encode_png(image));
  fuzz::require(png.pixels == image.pixels, "PNG keeps every pixel");
  const imaging::Raster finished =
      imaging::optimize_image(fuzz::fuzz_app().context(), image, base::ImageSize{300, 450});
  // JPEG loses detail, so unlike PNG above only reading it back is checked, with no pixel
  // comparison.
  imaging::decode_image(imaging::encode_jpeg(imaging::as_rgb_or_rgba(finished), 85));
  return 0;
}
