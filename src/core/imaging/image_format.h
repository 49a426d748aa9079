#pragma once

#include <optional>
#include <string_view>

namespace reelnest::imaging {

// The picture formats the program decodes: what it asks for and what posters come as.
enum class ImageFormat { jpeg, png, webp, bmp };

// The format that the file's first bytes (its signature) name; nothing for any other file.
std::optional<ImageFormat> image_format_of(std::string_view bytes);

}  // namespace reelnest::imaging
