#pragma once

#include <string>
#include <string_view>

#include "core/base/context.h"

namespace reelnest::telegram {

// The longest side of a photo re-encoded after Telegram refused it as too large: Telegram shows
// photos at this size at most.
inline constexpr int SMALLER_PHOTO_SIDE = 1280;
inline constexpr int SMALLER_PHOTO_QUALITY = 85;

// The image shrunk (aspect ratio kept, never enlarged) to fit SMALLER_PHOTO_SIDE and encoded as
// a JPEG. Throws imaging::ImageDecodeError for bytes that are no image.
std::string smaller_photo(const base::Context& context, std::string_view image_bytes);

}  // namespace reelnest::telegram
