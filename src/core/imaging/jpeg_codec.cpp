#include "core/imaging/jpeg_codec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
// After jpeglib.h: the message codes depend on its JPEG_LIB_VERSION (the Windows build's
// libjpeg has the version 8 list, whose codes differ from the version 6 one).
#include <jerror.h>

#include <stdexcept>
#include <vector>

#include "core/imaging/image_codec.h"

namespace reelnest::imaging {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the setjmp of the step that was running. The functions holding a setjmp keep no object with a
// destructor, so the jump skips no clean-up.
struct ErrorManager {
  // Must stay the first member: the handlers cast libjpeg's pointer to it back to the whole
  // ErrorManager.
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  // libjpeg fills the rows past a cut-off end with grey and only warns; such a picture is no
  // poster.
  bool ended_early;
};

// libjpeg calls the monitor as it works through the data: between scans and rows. It ends the
// decode, through the error manager's jump, past the plan's deadline or the scan limit.
struct Monitor {
  jpeg_progress_mgr base;
  const DecodePlan* plan;
  ErrorManager* errors;
  bool timed_out;
};

void on_progress(j_common_ptr info) {
  auto* monitor = reinterpret_cast<Monitor*>(info->progress);
  auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
  if (decoder->input_scan_number > MAX_JPEG_SCANS) {
    std::snprintf(monitor->errors->message, sizeof monitor->errors->message,
                  "a JPEG of more than %d scans", MAX_JPEG_SCANS);
    std::longjmp(monitor->errors->jump, 1);
  }
  if (monitor->plan->expired()) {
    monitor->timed_out = true;
    std::longjmp(monitor->errors->jump, 1);
  }
}

void on_fatal_error(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  if (info->err->msg_code == JERR_NO_BACKING_STORE) {
    // What libjpeg says when its working memory would pass max_memory_to_use.
    std::snprintf(errors->message, sizeof errors->message,
                  "a JPEG that needs more than %zu MB to decode", MAX_DECODED_BYTES >> 20);
    std::longjmp(errors->jump, 1);
  }
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Replaces libjpeg's default handler, which prints to standard error.
void on_message(j_common_ptr /*info*/) {}

void on_warning(j_common_ptr info, int level) {
  // Negative levels are warnings, the others trace output. Only the early end of the data is
  // noted; other warnings about damaged data let the decoding go on.
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
    reinterpret_cast<ErrorManager*>(info->err)->ended_early = true;
  }
}

void use_error_manager(ErrorManager& errors) {
  // This fills in the default handlers, so the replacements must come after it.
  jpeg_std_error(&errors.base);
  errors.base.error_exit = on_fatal_error;
  errors.base.output_message = on_message;
  errors.base.emit_message = on_warning;
  errors.message[0] = '\0';
  errors.ended_early = false;
}

bool read_header(jpeg_decompress_struct& decoder, ErrorManager& errors, std::string_view bytes) {
  // Each step sets its own jump point, because a jmp_buf may not be used once the function that
  // filled it has returned.
  if (setjmp(errors.jump) != 0) {
    return false;
  }
  jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&decoder, TRUE);
  return true;
}

// The output size for a reduction by `factor`: libjpeg scales by M/8, the smallest M with
// M/8 >= 1/factor, so the picture is never smaller than asked.
bool scale_output(jpeg_decompress_struct& decoder, ErrorManager& errors, int factor) {
  if (setjmp(errors.jump) != 0) {
    return false;
  }
  decoder.scale_num = 1;
  decoder.scale_denom = static_cast<unsigned>(std::min(factor, 8));
  jpeg_calc_output_dimensions(&decoder);
  return true;
}

bool read_pixels(jpeg_decompress_struct& decoder, ErrorManager& errors, std::uint8_t* pixels,
                 std::size_t row_bytes) {
  if (setjmp(errors.jump) != 0) {
    return false;
  }
  jpeg_start_decompress(&decoder);
  // Several rows a call: the decoder makes a block's rows together anyway.
  constexpr JDIMENSION ROWS_A_CALL = 16;
  JSAMPROW rows[ROWS_A_CALL];
  while (decoder.output_scanline < decoder.output_height) {
    // For 40 rows the calls ask for 16, 16 and 8. A call may deliver fewer than asked;
    // output_scanline advances by what came, so the row pointers are worked out afresh each time.
    const JDIMENSION count = std::min(ROWS_A_CALL, decoder.output_height - decoder.output_scanline);
    for (JDIMENSION i = 0; i < count; ++i) {
      rows[i] = pixels + static_cast<std::size_t>(decoder.output_scanline + i) * row_bytes;
    }
    jpeg_read_scanlines(&decoder, rows, count);
  }
  jpeg_finish_decompress(&decoder);
  return true;
}

// `rows` points at each of the image's rows (made by the caller: nothing with a destructor may
// live between the setjmp and the library's calls).
bool write_pixels(jpeg_compress_struct& encoder, ErrorManager& errors, const Raster& rgb,
                  int quality, JSAMPROW* rows, unsigned char** out, unsigned long* size) {
  if (setjmp(errors.jump) != 0) {
    return false;
  }
  jpeg_mem_dest(&encoder, out, size);
  encoder.image_width = static_cast<JDIMENSION>(rgb.width);
  encoder.image_height = static_cast<JDIMENSION>(rgb.height);
  encoder.input_components = 3;
  encoder.in_color_space = JCS_RGB;
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, quality, TRUE);
  // jpeg_set_defaults gives the first component (luma) sampling factors of 2 by 2, which halves
  // the chroma in both directions. With all factors at 1 the chroma keeps its full resolution.
  // This must follow the defaults, which would overwrite it, and precede jpeg_start_compress.
  if (quality >= 90) {
    for (int c = 0; c < 3; ++c) {
      encoder.comp_info[c].h_samp_factor = 1;
      encoder.comp_info[c].v_samp_factor = 1;
    }
  }
  jpeg_start_compress(&encoder, TRUE);
  while (encoder.next_scanline < encoder.image_height) {
    jpeg_write_scanlines(&encoder, rows + encoder.next_scanline,
                         encoder.image_height - encoder.next_scanline);
  }
  jpeg_finish_compress(&encoder);
  return true;
}

// C, M, Y and K inks (0 none, 255 full) as RGB: each of R, G and B is what its ink and the
// black leave of the light, (255 - ink) x (255 - K) / 255, rounded. Adobe's programs store each
// ink inverted (255 - ink), and mark such files with their APP14 marker.
Raster rgb_of_inks(const Raster& cmyk, bool inverted) {
  Raster rgb(cmyk.width, cmyk.height, 3);
  const std::size_t pixels =
      static_cast<std::size_t>(cmyk.width) * static_cast<std::size_t>(cmyk.height);
  const std::uint8_t* in = cmyk.pixels.data();
  std::uint8_t* out = rgb.pixels.data();
  for (std::size_t i = 0; i < pixels; ++i, in += 4, out += 3) {
    const unsigned light_k = inverted ? in[3] : 255U - in[3];
    for (int c = 0; c < 3; ++c) {
      const unsigned light = inverted ? in[c] : 255U - in[c];
      out[c] = static_cast<std::uint8_t>((light * light_k + 127) / 255);
    }
  }
  return rgb;
}

class Decoder {
 public:
  explicit Decoder(const DecodePlan& plan) {
    use_error_manager(errors_);
    decoder_.err = &errors_.base;
    jpeg_create_decompress(&decoder_);
    // libjpeg's own working memory (a progressive picture's coefficients are held whole) is
    // bounded like the pixels.
    decoder_.mem->max_memory_to_use = static_cast<long>(MAX_DECODED_BYTES);
    monitor_.base.progress_monitor = on_progress;
    monitor_.plan = &plan;
    monitor_.errors = &errors_;
    decoder_.progress = &monitor_.base;
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  ~Decoder() { jpeg_destroy_decompress(&decoder_); }

  jpeg_decompress_struct& get() { return decoder_; }
  ErrorManager& errors() { return errors_; }
  [[noreturn]] void fail() const {
    if (monitor_.timed_out) {
      monitor_.plan->time_out();
    }
    throw ImageDecodeError(std::string("cannot identify image file: ") + errors_.message);
  }

 private:
  ErrorManager errors_{};
  Monitor monitor_{};
  jpeg_decompress_struct decoder_{};
};

}  // namespace

Raster decode_jpeg(std::string_view bytes, const DecodePlan& plan) {
  if (bytes.size() < 3 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
      static_cast<unsigned char>(bytes[1]) != 0xD8 ||
      static_cast<unsigned char>(bytes[2]) != 0xFF) {
    throw ImageDecodeError("cannot identify image file: not a JPEG");
  }
  Decoder decoder(plan);
  jpeg_decompress_struct& d = decoder.get();
  if (!read_header(d, decoder.errors(), bytes)) {
    decoder.fail();
  }
  int bands = 0;
  if (d.jpeg_color_space == JCS_GRAYSCALE) {
    d.out_color_space = JCS_GRAYSCALE;
    bands = 1;
  } else if (d.jpeg_color_space == JCS_YCbCr || d.jpeg_color_space == JCS_RGB) {
    d.out_color_space = JCS_RGB;
    bands = 3;
  } else if (d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK) {
    // libjpeg turns YCCK into CMYK itself; the inks become RGB below.
    d.out_color_space = JCS_CMYK;
    bands = 4;
  } else {
    throw ImageDecodeError("cannot identify image file: a JPEG colour space the program lacks");
  }
  require_decodable_size(d.image_width, d.image_height);
  const int factor =
      plan.reduction(static_cast<int>(d.image_width), static_cast<int>(d.image_height), bands);
  if (!scale_output(d, decoder.errors(), factor)) {
    decoder.fail();
  }
  Raster image(static_cast<int>(d.output_width), static_cast<int>(d.output_height), bands);
  if (!read_pixels(d, decoder.errors(), image.pixels.data(),
                   static_cast<std::size_t>(image.width) * static_cast<std::size_t>(bands))) {
    decoder.fail();
  }
  if (decoder.errors().ended_early) {
    throw ImageDecodeError("image file is truncated");
  }
  if (bands == 4) {
    return rgb_of_inks(image, d.saw_Adobe_marker != FALSE);
  }
  return image;
}

std::string jpeg_bytes(const Raster& rgb, int quality) {
  if (rgb.bands != 3 || rgb.width <= 0 || rgb.height <= 0) {
    throw std::invalid_argument("a JPEG is written from a non-empty three-channel image");
  }
  ErrorManager errors{};
  use_error_manager(errors);
  jpeg_compress_struct encoder{};
  encoder.err = &errors.base;
  jpeg_create_compress(&encoder);
  std::vector<JSAMPROW> rows(static_cast<std::size_t>(rgb.height));
  for (int y = 0; y < rgb.height; ++y) {
    // libjpeg's row type is not const, but the compressor only reads the rows.
    rows[static_cast<std::size_t>(y)] = const_cast<JSAMPROW>(rgb.at(0, y));
  }
  // A null buffer makes jpeg_mem_dest allocate one with malloc, hence the std::free below.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const bool written = write_pixels(encoder, errors, rgb, quality, rows.data(), &out, &size);
  jpeg_destroy_compress(&encoder);
  std::string bytes;
  if (written) {
    bytes.assign(reinterpret_cast<const char*>(out), size);
  }
  std::free(out);
  if (!written) {
    throw std::runtime_error(std::string("cannot write JPEG: ") + errors.message);
  }
  return bytes;
}

}  // namespace reelnest::imaging
