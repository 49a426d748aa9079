#include "imaging/image_codec.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vips/vips8>

#include "store/atomic_file.h"

namespace reelnest::imaging {
namespace {

using vips::VImage;

void start_vips() {
  static std::once_flag started;
  std::call_once(started, [] {
    if (VIPS_INIT("reelnest") != 0) {
      throw std::runtime_error("the image library cannot start");
    }
    // Pictures come from the internet: only the well-tested loaders may read them. The
    // operation cache would keep finished images alive; every image here is used once.
    vips_block_untrusted_set(TRUE);
    vips_cache_set_max(0);
  });
}

VipsBandFormat uchar() {
  return VIPS_FORMAT_UCHAR;
}

VImage vips_of(const Raster& image) {
  start_vips();
  VipsImage* copy = vips_image_new_from_memory_copy(
      image.pixels.data(), image.pixels.size(), image.width, image.height, image.bands, uchar());
  if (copy == nullptr) {
    throw vips::VError();
  }
  return VImage(copy);
}

Raster raster_of(const VImage& image) {
  if (image.format() != VIPS_FORMAT_UCHAR) {
    throw std::runtime_error("internal: image is not 8-bit");
  }
  Raster result(image.width(), image.height(), image.bands());
  std::size_t size = 0;
  void* memory = image.write_to_memory(&size);
  if (size != result.pixels.size()) {
    g_free(memory);
    throw std::runtime_error("internal: image size mismatch");
  }
  std::memcpy(result.pixels.data(), memory, size);
  g_free(memory);
  return result;
}

VImage eight_bit(VImage image) {
  if (image.interpretation() == VIPS_INTERPRETATION_CMYK) {
    image = image.colourspace(VIPS_INTERPRETATION_sRGB);
  }
  if (image.format() != VIPS_FORMAT_UCHAR) {
    image =
        image.colourspace(image.bands() >= 3 ? VIPS_INTERPRETATION_sRGB : VIPS_INTERPRETATION_B_W);
    if (image.format() != VIPS_FORMAT_UCHAR) {
      image = image.cast(VIPS_FORMAT_UCHAR);
    }
  }
  if (image.bands() > 4) {
    image = image.extract_band(0, VImage::option()->set("n", 4));
  }
  return image;
}

std::string blob_bytes(VipsBlob* blob) {
  std::size_t length = 0;
  const void* data = vips_blob_get(blob, &length);
  std::string bytes(static_cast<const char*>(data), length);
  vips_area_unref(VIPS_AREA(blob));
  return bytes;
}

}  // namespace

Raster decode_image(std::string_view bytes) {
  start_vips();
  if (bytes.size() > MAX_ENCODED_BYTES) {
    throw ImageDecodeError("image file is larger than 50 MB");
  }
  try {
    VImage image = VImage::new_from_buffer(bytes.data(), bytes.size(), "");
    const auto pixels =
        static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
    if (pixels > MAX_DECODED_PIXELS) {
      throw ImageDecodeError("image declares more than 50 megapixels");
    }
    return raster_of(eight_bit(image));
  } catch (const vips::VError& e) {
    // The image library's messages run over several lines; a log record keeps to one.
    std::string message = e.what();
    std::replace(message.begin(), message.end(), '\n', ' ');
    while (!message.empty() && message.back() == ' ') {
      message.pop_back();
    }
    throw ImageDecodeError("cannot identify image file: " + message);
  }
}

Raster read_image_file(const std::filesystem::path& path) {
  return decode_image(store::read_whole_file(path));
}

Raster as_rgb_or_rgba(Raster image) {
  if (image.bands == 3 || image.bands == 4) {
    return image;
  }
  return with_bands(image, 3);
}

Raster resize_exact(const Raster& image, int w, int h) {
  if (w <= 0 || h <= 0 || image.width <= 0 || image.height <= 0) {
    throw std::invalid_argument("cannot resize to or from an empty image");
  }
  if (image.width == w && image.height == h) {
    return image;
  }
  VImage source = vips_of(image);
  const bool alpha = image.bands == 4 || image.bands == 2;
  if (alpha) {
    source = source.premultiply();
  }
  VImage out = source.resize(static_cast<double>(w) / image.width,
                             VImage::option()
                                 ->set("vscale", static_cast<double>(h) / image.height)
                                 ->set("kernel", VIPS_KERNEL_LANCZOS3));
  if (alpha) {
    out = out.unpremultiply();
  }
  if (out.format() != VIPS_FORMAT_UCHAR) {
    out = out.cast(VIPS_FORMAT_UCHAR);
  }
  if (out.width() != w || out.height() != h) {
    out = out.embed(0, 0, w, h, VImage::option()->set("extend", VIPS_EXTEND_COPY));
  }
  return raster_of(out);
}

Raster gaussian_blur(const Raster& image, double sigma) {
  if (sigma <= 0.0) {
    return image;
  }
  return raster_of(vips_of(image).gaussblur(sigma));
}

std::string encode_jpeg(const Raster& image, int quality) {
  const Raster rgb = image.bands == 3 ? image : with_bands(image, 3);
  return blob_bytes(
      vips_of(rgb).jpegsave_buffer(VImage::option()->set("Q", quality)->set("strip", true)));
}

std::string encode_png(const Raster& image) {
  return blob_bytes(vips_of(image).pngsave_buffer(VImage::option()->set("strip", true)));
}

}  // namespace reelnest::imaging
