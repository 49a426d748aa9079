/*
 * Compares the leading bytes with fixed signatures, so a match does not promise that the rest
 * decodes. Empty or too short input falls through to nullopt.
 */
#include "core/imaging/image_format.h"

namespace reelnest::imaging {

std::optional<ImageFormat> image_format_of(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xD8\xFF")) {
    return ImageFormat::jpeg;
  }
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) {
    return ImageFormat::png;
  }
  // "RIFF", the chunk's length, "WEBP"
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") {
    return ImageFormat::webp;
  }
  if (bytes.starts_with("BM")) {
    return ImageFormat::bmp;
  }
  return std::nullopt;
}

}  // namespace reelnest::imaging
