#include "core/imaging/image_codec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vips/vips8>

#include "core/imaging/bmp_decoder.h"
#include "core/imaging/image_format.h"
#include "core/imaging/jpeg_codec.h"
#include "core/imaging/png_encoder.h"
#include "core/store/atomic_file.h"

namespace reelnest::imaging {
namespace {

using vips::VImage;

// The log file of the image work on this thread, for the image library's warnings: glib hands
// them to one process-wide C callback, which finds its log here.
thread_local base::LogFile* image_library_log = nullptr;

void log_image_library_message(const gchar* domain, GLogLevelFlags level, const gchar* message,
                               gpointer /*unused*/) {
  if (image_library_log == nullptr || message == nullptr) {
    return;
  }
  std::string text = std::string(domain != nullptr ? domain : "vips") + ": " + message;
  std::replace(text.begin(), text.end(), '\n', ' ');
  if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0) {
    image_library_log->warning(text);
  } else {
    image_library_log->debug(text);
  }
}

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
    // Its warnings belong in the log file, never on the standard error of the command line.
    for (const char* domain : {"VIPS", "GLib-GObject", "GLib"}) {
      g_log_set_handler(domain,
                        static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE |
                                                    G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG),
                        log_image_library_message, nullptr);
    }
  });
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

// The image library picks its loader by its own reading of the signature; only the one for the
// format found here may run.
void require_loader_of(std::string_view bytes, ImageFormat format) {
  const char* loader = vips_foreign_find_load_buffer(bytes.data(), bytes.size());
  const std::string_view name = loader != nullptr ? loader : "";
  const std::string_view expected = format == ImageFormat::jpeg  ? "VipsForeignLoadJpeg"
                                    : format == ImageFormat::png ? "VipsForeignLoadPng"
                                                                 : "VipsForeignLoadWebp";
  if (!name.starts_with(expected)) {
    vips_error_clear();
    throw ImageDecodeError("cannot identify image file: no reader for its format");
  }
}

// Every chunk of a PNG lies within its bytes. A length that runs past the end (a cut-off or a
// lying file) is refused here: the PNG reader would first set aside memory for all of it, which
// a few hundred bytes can make gigabytes.
void require_png_chunks_inside(std::string_view bytes) {
  constexpr std::size_t SIGNATURE = 8;
  constexpr std::size_t FRAMING = 12;  // length, type, CRC
  std::size_t at = SIGNATURE;
  while (at + 8 <= bytes.size()) {
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      length = (length << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    if (length > bytes.size() - at || bytes.size() - at - length < FRAMING) {
      throw ImageDecodeError("image file is truncated");
    }
    const bool last = bytes.substr(at + 4, 4) == "IEND";
    at += FRAMING + length;
    if (last) {
      return;
    }
  }
}

}  // namespace

ImageLibraryLog::ImageLibraryLog(base::LogFile& log) : previous_(image_library_log) {
  start_vips();
  image_library_log = &log;
}

ImageLibraryLog::~ImageLibraryLog() {
  image_library_log = previous_;
}

Raster decode_image(std::string_view bytes) {
  if (bytes.size() > MAX_ENCODED_BYTES) {
    throw ImageDecodeError("image file is larger than 50 MB");
  }
  const std::optional<ImageFormat> format = image_format_of(bytes);
  if (!format) {
    throw ImageDecodeError("cannot identify image file: not JPEG, PNG, WebP or BMP");
  }
  if (*format == ImageFormat::bmp) {
    return decode_bmp(bytes);
  }
  if (*format == ImageFormat::jpeg) {
    if (std::optional<Raster> jpeg = decode_jpeg(bytes)) {
      return std::move(*jpeg);
    }
  }
  if (*format == ImageFormat::png) {
    require_png_chunks_inside(bytes);
  }
  start_vips();
  // An earlier image's message must not reach this one's failure.
  vips_error_clear();
  try {
    require_loader_of(bytes, *format);
    // A cut-off file fails instead of coming out with its missing rows filled in.
    VImage image = VImage::new_from_buffer(
        bytes.data(), bytes.size(), "", VImage::option()->set("fail_on", VIPS_FAIL_ON_TRUNCATED));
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
  return image.bands == 3 ? jpeg_bytes(image, quality) : jpeg_bytes(with_bands(image, 3), quality);
}

std::string encode_png(const Raster& image) {
  return png_bytes(image);
}

}  // namespace reelnest::imaging
