#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/imaging/decode_plan.h"
#include "core/imaging/image_library_log.h"
#include "core/imaging/raster.h"
#include "core/imaging/resampling.h"

namespace reelnest::imaging {

// Images are decoded only within these bounds, so a small file that declares a huge picture
// cannot take the machine's memory.
inline constexpr std::size_t MAX_DECODED_PIXELS = 50'000'000;
// No picture the program draws comes near it; one a few rows high and millions wide would take
// the resampler's row buffers gigabytes although it is within the pixel count.
inline constexpr std::uint64_t MAX_DECODED_SIDE = 20'000;
inline constexpr std::size_t MAX_ENCODED_BYTES = 50 * 1024 * 1024;

// Bytes that are no image the program can decode (or one beyond the bounds).
class ImageDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Refuses a declared size beyond the bounds above, before anything is set aside for the
// picture. Throws ImageDecodeError.
void require_decodable_size(std::uint64_t width, std::uint64_t height);

// JPEG, PNG, WebP and uncompressed BMP to 8 bits per channel; grey, grey with alpha, RGB and
// RGBA keep their channels, other layouts become RGB, RGBA or grey (CMYK becomes RGB, a palette
// RGB or RGBA, 16-bit samples 8-bit ones). Any other format (GIF, TIFF, HEIF, ...) is refused by
// its signature before a decoder reads it. Each picture is decoded on the calling thread, within
// DECODE_TIME_LIMIT (or the options' limit) and MAX_DECODED_BYTES of pixels, reduced to what the
// options say it is drawn at (never smaller than that); a picture the options fit in a box comes
// back exactly that size. Throws ImageDecodeError.
Raster decode_image(std::string_view bytes, const DecodeOptions& options = {});
// The same, telling in `declared` the size and channels the file declares.
Raster decode_image(std::string_view bytes, const DecodeOptions& options,
                    DeclaredPicture& declared);
Raster read_image_file(const std::filesystem::path& path, const DecodeOptions& options = {});

// Whether the file can be read and holds a complete image the program decodes within its bounds.
bool is_decodable_image_file(const std::filesystem::path& path);

// A grey or grey-with-alpha image becomes RGB; RGB and RGBA stay as they are.
Raster as_rgb_or_rgba(Raster image);

std::string encode_jpeg(const Raster& image, int quality);
std::string encode_png(const Raster& image);

}  // namespace reelnest::imaging
