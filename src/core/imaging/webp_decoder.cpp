/*
 * Decodes a WebP held in memory into a Raster of three or four bands. The container length and the
 * picture's size are checked before pixel memory is allocated. A still picture then goes through
 * libwebp's incremental decoder, which writes straight into the Raster and can scale down on the
 * way. An animation goes through the demux library's canvas decoder, and its first canvas is
 * copied out at full size. Failures of the data surface as ImageDecodeError, while a mismatch
 * between the libwebp header and library is a std::runtime_error.
 */
#include "core/imaging/webp_decoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "core/imaging/image_codec.h"

namespace reelnest::imaging {
namespace {

// "RIFF", the little-endian length of what follows it, "WEBP": a file shorter than its RIFF
// length is cut off. Bytes past that length are not part of the picture.
void require_whole_riff(std::string_view bytes) {
  // The three four-byte fields of the header must be there before the length at offset 4 can be
  // read.
  if (bytes.size() < 12) {
    throw ImageDecodeError("image file is truncated");
  }
  std::uint32_t length = 0;
  // Reads offsets 7 down to 4, so the last byte becomes the highest: 1A 02 00 00 gives 0x21A, or
  // 538, and the file must then hold at least 546 bytes.
  for (std::size_t i = 4; i > 0; --i) {
    length = (length << 8) | static_cast<unsigned char>(bytes[3 + i]);
  }
  // Widened to 64 bits because a length close to the 32-bit maximum would wrap round when 8 is
  // added and pass as a tiny one.
  if (static_cast<std::uint64_t>(length) + 8 > bytes.size()) {
    throw ImageDecodeError("image file is truncated");
  }
}

// Every branch throws, so callers need no return after it. They call it only with a status other
// than VP8_STATUS_OK, since the default branch reports whatever it is given as broken data.
[[noreturn]] void refuse(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_NOT_ENOUGH_DATA:
      throw ImageDecodeError("image file is truncated");
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      throw ImageDecodeError("cannot identify image file: a WebP feature the decoder lacks");
    case VP8_STATUS_OUT_OF_MEMORY:
      throw ImageDecodeError("cannot identify image file: out of memory decoding the WebP");
    default:
      throw ImageDecodeError("cannot identify image file: broken WebP data");
  }
}

const std::uint8_t* data_of(std::string_view bytes) {
  return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

struct IncrementalDecoderDeleter {
  void operator()(WebPIDecoder* decoder) const { WebPIDelete(decoder); }
};

// The picture reduced by `factor` in libwebp's own scaler, fed in pieces so that the deadline is
// looked at between them.
Raster still_picture(std::string_view bytes, const WebPBitstreamFeatures& features,
                     const DecodePlan& plan) {
  const int bands = features.has_alpha ? 4 : 3;
  const int factor = plan.reduction(features.width, features.height, bands);
  // Sized for the reduced picture, because the decoder's output below must match these dimensions
  // exactly.
  Raster image(reduced_side(features.width, factor), reduced_side(features.height, factor), bands);
  WebPDecoderConfig config;
  if (WebPInitDecoderConfig(&config) == 0) {
    throw std::runtime_error("internal: the WebP decoder's version does not match its header");
  }
  if (factor > 1) {
    config.options.use_scaling = 1;
    config.options.scaled_width = image.width;
    config.options.scaled_height = image.height;
  }
  config.output.colorspace = features.has_alpha ? MODE_RGBA : MODE_RGB;
  // libwebp writes into the Raster's own pixels, which saves a copy; the buffer must stay in place
  // until decoding ends. The stride is in bytes: an RGB picture 500 wide has rows of 1500.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = image.pixels.data();
  config.output.u.RGBA.stride = image.width * image.bands;
  config.output.u.RGBA.size = image.pixels.size();
  // Created without data, which arrives through WebPIUpdate. It works with `config`, which is
  // declared earlier and so outlives it.
  const std::unique_ptr<WebPIDecoder, IncrementalDecoderDeleter> decoder(
      WebPIDecode(nullptr, 0, &config));
  if (decoder == nullptr) {
    throw ImageDecodeError("cannot identify image file: out of memory decoding the WebP");
  }
  constexpr std::size_t PIECE = 64 * 1024;
  VP8StatusCode status = VP8_STATUS_SUSPENDED;
  // WebPIUpdate takes the whole buffer from its start with a growing length, not just the new
  // piece: a file of 150,000 bytes is passed as 65,536, then 131,072, then 150,000. Suspended
  // means more data is wanted; any other status ends the loop.
  for (std::size_t fed = 0; status == VP8_STATUS_SUSPENDED && fed < bytes.size();) {
    plan.check_time();
    fed = std::min(bytes.size(), fed + PIECE);
    status = WebPIUpdate(decoder.get(), data_of(bytes), fed);
  }
  WebPFreeDecBuffer(&config.output);
  // All bytes were given and the decoder still wants more: the picture data stops early although
  // the RIFF length was satisfied.
  if (status == VP8_STATUS_SUSPENDED) {
    throw ImageDecodeError("image file is truncated");
  }
  if (status != VP8_STATUS_OK) {
    refuse(status);
  }
  return image;
}

struct AnimationDecoderDeleter {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// The canvas after the first frame: the decoder lays the frame at its offset on a clear canvas
// and blends it as the file says.
Raster first_frame(std::string_view bytes, const WebPBitstreamFeatures& features) {
  // libwebp draws every frame on a canvas of its own at the full size; it cannot reduce one.
  constexpr std::size_t CANVAS_BANDS = 4;
  // Checked before the decoder allocates its canvas. Four bytes a pixel count even without alpha,
  // so 5000 by 5000 comes to 100,000,000 bytes.
  if (static_cast<std::size_t>(features.width) * static_cast<std::size_t>(features.height) *
          CANVAS_BANDS >
      MAX_DECODED_BYTES) {
    throw ImageDecodeError("a WebP animation larger than 100 MB decoded is not read");
  }
  WebPAnimDecoderOptions options;
  if (WebPAnimDecoderOptionsInit(&options) == 0) {
    throw std::runtime_error("internal: the WebP decoder's version does not match its header");
  }
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  const WebPData data{data_of(bytes), bytes.size()};
  const std::unique_ptr<WebPAnimDecoder, AnimationDecoderDeleter> decoder(
      WebPAnimDecoderNew(&data, &options));
  WebPAnimInfo info;
  std::uint8_t* canvas = nullptr;
  int timestamp = 0;
  // The order matters: `info` is filled before its sizes are compared, and the frame is drawn only
  // once they agree with the features, since the copy below relies on those dimensions.
  if (decoder == nullptr || WebPAnimDecoderGetInfo(decoder.get(), &info) == 0 ||
      static_cast<int>(info.canvas_width) != features.width ||
      static_cast<int>(info.canvas_height) != features.height ||
      WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) == 0) {
    throw ImageDecodeError("cannot identify image file: broken WebP animation");
  }
  const std::size_t bands = features.has_alpha ? 4 : 3;
  Raster image(features.width, features.height, static_cast<int>(bands));
  const std::size_t pixels =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  // The canvas belongs to the decoder, so its pixels are copied out before the decoder is deleted.
  // With three bands the alpha byte is skipped: pixel 2 goes from offset 8 to offset 6.
  for (std::size_t i = 0; i < pixels; ++i) {
    std::memcpy(image.pixels.data() + i * bands, canvas + i * 4, bands);
  }
  return image;
}

}  // namespace

Raster decode_webp(std::string_view bytes, const DecodePlan& plan) {
  require_whole_riff(bytes);
  WebPBitstreamFeatures features;
  const VP8StatusCode status = WebPGetFeatures(data_of(bytes), bytes.size(), &features);
  if (status != VP8_STATUS_OK) {
    refuse(status);
  }
  require_decodable_size(static_cast<std::uint64_t>(features.width),
                         static_cast<std::uint64_t>(features.height));
  return features.has_animation != 0 ? first_frame(bytes, features)
                                     : still_picture(bytes, features, plan);
}

}  // namespace reelnest::imaging
