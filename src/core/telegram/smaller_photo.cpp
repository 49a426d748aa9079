/*
 * Decodes the image bytes, shrinks the raster to fit a square box and encodes it as JPEG whatever
 * the input format, so the caller must name the result accordingly.
 */
#include "core/telegram/smaller_photo.h"

#include "core/imaging/image_codec.h"
#include "core/imaging/optimize_image.h"

namespace reelnest::telegram {

std::string smaller_photo(const base::Context& context, std::string_view image_bytes) {
  imaging::Raster image = imaging::decode_image(image_bytes);
  image = imaging::optimize_image(context, std::move(image),
                                  base::ImageSize{SMALLER_PHOTO_SIDE, SMALLER_PHOTO_SIDE});
  return imaging::encode_jpeg(image, SMALLER_PHOTO_QUALITY);
}

}  // namespace reelnest::telegram
