/*
 * Takes encoded bytes through a length check, a signature check and the decoder for that format,
 * then shrinks the raster if the options ask for a box. One DecodePlan carries the options into
 * the decoder and the declared size back out. The size check at the end is called by decoders once
 * they know a picture's dimensions.
 */
#include "core/imaging/image_codec.h"

#include <exception>
#include <optional>

#include "core/imaging/bmp_decoder.h"
#include "core/imaging/fit_in_box.h"
#include "core/imaging/image_format.h"
#include "core/imaging/jpeg_codec.h"
#include "core/imaging/png_decoder.h"
#include "core/imaging/png_encoder.h"
#include "core/imaging/webp_decoder.h"
#include "core/store/atomic_file.h"

namespace reelnest::imaging {

namespace {

Raster decoded_as_planned(std::string_view bytes, ImageFormat format, const DecodePlan& plan) {
  switch (format) {
    case ImageFormat::jpeg:
      return decode_jpeg(bytes, plan);
    case ImageFormat::png:
      return decode_png(bytes, plan);
    case ImageFormat::webp:
      return decode_webp(bytes, plan);
    case ImageFormat::bmp:
      return decode_bmp(bytes, plan);
  }
  // Reached only by a value outside the four enumerators.
  throw ImageDecodeError("cannot identify image file: not JPEG, PNG, WebP or BMP");
}

}  // namespace

Raster decode_image(std::string_view bytes, const DecodeOptions& options) {
  DeclaredPicture ignored;
  return decode_image(bytes, options, ignored);
}

Raster decode_image(std::string_view bytes, const DecodeOptions& options,
                    DeclaredPicture& declared) {
  if (bytes.size() > MAX_ENCODED_BYTES) {
    throw ImageDecodeError("image file is larger than 50 MB");
  }
  const std::optional<ImageFormat> format = image_format_of(bytes);
  if (!format) {
    throw ImageDecodeError("cannot identify image file: not JPEG, PNG, WebP or BMP");
  }
  const DecodePlan plan(options);
  Raster image = decoded_as_planned(bytes, *format, plan);
  // Read after decoding, and before any shrinking. When decoding throws, the caller's `declared`
  // keeps its old value.
  declared = plan.declared();
  return options.fit_within ? shrunk_to_fit(std::move(image), *options.fit_within) : image;
}

Raster read_image_file(const std::filesystem::path& path, const DecodeOptions& options) {
  return decode_image(store::read_whole_file(path), options);
}

// Decodes the whole picture and discards it, so it costs as much as a real read; a failed read
// also counts as false.
bool is_decodable_image_file(const std::filesystem::path& path) {
  try {
    read_image_file(path);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

Raster as_rgb_or_rgba(Raster image) {
  if (image.bands == 3 || image.bands == 4) {
    return image;
  }
  return with_bands(image, 3);
}

std::string encode_jpeg(const Raster& image, int quality) {
  // jpeg_bytes throws for anything but three channels, so other layouts are converted first.
  return image.bands == 3 ? jpeg_bytes(image, quality) : jpeg_bytes(with_bands(image, 3), quality);
}

std::string encode_png(const Raster& image) {
  return png_bytes(image);
}

void require_decodable_size(std::uint64_t width, std::uint64_t height) {
  // 8000 x 6000 is 48,000,000 and passes; 25,000 x 100 passes here but fails the side check. A
  // product that wraps past 64 bits needs a side far over 20,000, so that check refuses it too.
  if (width * height > MAX_DECODED_PIXELS) {
    throw ImageDecodeError("image declares more than 50 megapixels");
  }
  if (width > MAX_DECODED_SIDE || height > MAX_DECODED_SIDE) {
    throw ImageDecodeError("image declares a side longer than 20000 pixels");
  }
}

}  // namespace reelnest::imaging
