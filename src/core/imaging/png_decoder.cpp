#include "core/imaging/png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/imaging/image_codec.h"
#include "core/imaging/image_library_log.h"
#include "core/imaging/row_reduction.h"

namespace reelnest::imaging {
namespace {

// Every chunk of a PNG lies within its bytes. A length that runs past the end (a cut-off or a
// lying file) is refused here: libpng would first set aside memory for all of it, which a few
// hundred bytes can make gigabytes.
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

// What libpng's callbacks share: the bytes being read and how a failure ended.
struct Input {
  std::string_view bytes;
  std::size_t at = 0;
  bool ended_early = false;
  char message[200] = {};
};

// libpng reports a fatal error through this callback, which must not return: it jumps back to
// the setjmp of the step that was running. The functions holding a setjmp keep no object with a
// destructor, so the jump skips no clean-up.
[[noreturn]] void on_error(png_structp png, png_const_charp message) {
  auto* input = static_cast<Input*>(png_get_error_ptr(png));
  std::strncpy(input->message, message != nullptr ? message : "", sizeof input->message - 1);
  png_longjmp(png, 1);
}

void on_warning(png_structp /*png*/, png_const_charp message) {
  log_image_library_warning("libpng", message != nullptr ? message : "");
}

void read_input(png_structp png, png_bytep out, std::size_t count) {
  auto* input = static_cast<Input*>(png_get_io_ptr(png));
  if (count > input->bytes.size() - input->at) {
    input->ended_early = true;
    png_error(png, "image file is truncated");
  }
  std::memcpy(out, input->bytes.data() + input->at, count);
  input->at += count;
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) {
    input_.bytes = bytes;
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input_, on_error, on_warning);
    if (png_ == nullptr) {
      throw std::bad_alloc();
    }
    info_ = png_create_info_struct(png_);
    if (info_ == nullptr) {
      png_destroy_read_struct(&png_, nullptr, nullptr);
      throw std::bad_alloc();
    }
    png_set_read_fn(png_, &input_, read_input);
    // The program's own bounds hold (require_decodable_size); libpng's cap of a million pixels
    // a side must not refuse first what they allow, with a message of its own.
    png_set_user_limits(png_, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  ~Reader() { png_destroy_read_struct(&png_, &info_, nullptr); }

  png_structp png() const { return png_; }
  png_infop info() const { return info_; }
  [[noreturn]] void fail() const {
    if (input_.ended_early) {
      throw ImageDecodeError("image file is truncated");
    }
    throw ImageDecodeError(std::string("cannot identify image file: ") + input_.message);
  }

 private:
  Input input_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

bool read_header(const Reader& reader) {
  if (setjmp(png_jmpbuf(reader.png())) != 0) {
    return false;
  }
  png_read_info(reader.png(), reader.info());
  return true;
}

// The channels the picture has once expanded: a transparency key adds an alpha channel.
int expanded_bands(const Reader& reader) {
  const bool keyed = png_get_valid(reader.png(), reader.info(), PNG_INFO_tRNS) != 0;
  switch (png_get_color_type(reader.png(), reader.info())) {
    case PNG_COLOR_TYPE_GRAY:
      return keyed ? 2 : 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    default:  // RGB and palette
      return keyed ? 4 : 3;
  }
}

// Sets the reading up for 8-bit expanded rows of `row_bytes`; answers the number of interlacing
// passes, 0 when libpng failed.
int prepare_rows(const Reader& reader, std::size_t row_bytes) {
  png_structp png = reader.png();
  if (setjmp(png_jmpbuf(png)) != 0) {
    return 0;
  }
  png_set_expand(png);
  png_set_strip_16(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, reader.info());
  if (png_get_rowbytes(png, reader.info()) != row_bytes) {
    png_error(png, "unexpected row layout after expanding");
  }
  return passes;
}

enum class RowsRead { whole, failed, timed_out };

// Every row of every pass into `rows` (one pointer a row of the picture). libpng fails on image
// data that ends before the last row, so a picture read whole is complete.
RowsRead read_passes(const Reader& reader, const DecodePlan& plan, png_bytepp rows, int height,
                     int passes) {
  png_structp png = reader.png();
  if (setjmp(png_jmpbuf(png)) != 0) {
    return RowsRead::failed;
  }
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y) {
      if (plan.expired()) {
        return RowsRead::timed_out;
      }
      png_read_row(png, rows[y], nullptr);
    }
  }
  return RowsRead::whole;
}

// The rows of a picture without interlacing, one at a time through `row`, into `reduction`.
RowsRead read_streamed(const Reader& reader, const DecodePlan& plan, png_bytep row, int height,
                       RowReduction* reduction) {
  png_structp png = reader.png();
  if (setjmp(png_jmpbuf(png)) != 0) {
    return RowsRead::failed;
  }
  for (int y = 0; y < height; ++y) {
    if (plan.expired()) {
      return RowsRead::timed_out;
    }
    png_read_row(png, row, nullptr);
    reduction->add_row(row);
  }
  return RowsRead::whole;
}

void require_read(const Reader& reader, const DecodePlan& plan, RowsRead read) {
  if (read == RowsRead::failed) {
    reader.fail();
  }
  if (read == RowsRead::timed_out) {
    plan.time_out();
  }
}

// An interlaced picture is whole only after its last pass, so it is read at its full size and
// reduced after.
Raster interlaced_picture(const Reader& reader, const DecodePlan& plan, int width, int height,
                          int bands, int passes, int factor) {
  const std::size_t row_bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(bands);
  if (row_bytes * static_cast<std::size_t>(height) > MAX_DECODED_BYTES) {
    throw ImageDecodeError("an interlaced PNG larger than 100 MB decoded is not read");
  }
  Raster image(width, height, bands);
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows[static_cast<std::size_t>(y)] = image.at(0, y);
  }
  require_read(reader, plan, read_passes(reader, plan, rows.data(), height, passes));
  if (factor == 1) {
    return image;
  }
  RowReduction reduction(width, height, bands, factor);
  for (int y = 0; y < height; ++y) {
    reduction.add_row(image.at(0, y));
  }
  return reduction.take();
}

}  // namespace

Raster decode_png(std::string_view bytes, const DecodePlan& plan) {
  require_png_chunks_inside(bytes);
  Reader reader(bytes);  // not const: libpng's callbacks write into its input state
  if (!read_header(reader)) {
    reader.fail();
  }
  const png_uint_32 width = png_get_image_width(reader.png(), reader.info());
  const png_uint_32 height = png_get_image_height(reader.png(), reader.info());
  require_decodable_size(width, height);
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  const int bands = expanded_bands(reader);
  const std::size_t row_bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(bands);
  const int passes = prepare_rows(reader, row_bytes);
  if (passes == 0) {
    reader.fail();
  }
  const int factor = plan.reduction(w, h, bands);
  if (passes > 1) {
    return interlaced_picture(reader, plan, w, h, bands, passes, factor);
  }
  std::vector<png_byte> row(row_bytes);
  RowReduction reduction(w, h, bands, factor);
  require_read(reader, plan, read_streamed(reader, plan, row.data(), h, &reduction));
  return reduction.take();
}

}  // namespace reelnest::imaging
