/*
 * Builds a PNG in memory as one string: the signature, then an IHDR chunk, a single IDAT and an
 * empty IEND. png_bytes checks the image first, and the helpers rely on that, taking its size and
 * channel count as given. The rows are filtered in full before compression, so either compressor
 * gets the same bytes. A compressor failure leaves as an exception, and no partial PNG is
 * returned.
 */
#include "core/imaging/png_encoder.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace reelnest::imaging {
namespace {

constexpr int DEFLATE_LEVEL = 3;
constexpr int QUICK_LEVEL = 1;
// PNG's filter type for a row stored as its difference from the row above.
constexpr unsigned char UP_FILTER = 2;

void put_u32_big_endian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += static_cast<char>((value >> shift) & 0xFFu);
  }
}

// A chunk on the wire: length, type, data, CRC-32 of type and data.
void put_chunk(std::string& out, const char (&type)[5], const std::string& data) {
  put_u32_big_endian(out, static_cast<std::uint32_t>(data.size()));
  // The CRC leaves out the length field, so it starts where the type begins. An offset is kept
  // because the appends below may reallocate the string and leave a pointer dangling.
  const std::size_t type_at = out.size();
  out.append(type, 4);
  out += data;
  const auto* start = reinterpret_cast<const Bytef*>(out.data() + type_at);
  // The inner call yields the CRC's starting value; the 4 counts the type's letters.
  put_u32_big_endian(out, static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), start,
                                                           static_cast<uInt>(4 + data.size()))));
}

std::string filtered_rows(const Raster& image) {
  const std::size_t row_bytes =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.bands);
  // One more byte per row for the filter type: 100 x 50 RGB takes (300 + 1) * 50 = 15050 bytes.
  std::string rows((row_bytes + 1) * static_cast<std::size_t>(image.height), '\0');
  auto* out = reinterpret_cast<std::uint8_t*>(rows.data());
  for (int y = 0; y < image.height; ++y) {
    *out++ = UP_FILTER;
    const std::uint8_t* row = image.at(0, y);
    if (y == 0) {
      // The row above the first counts as zeros, so the difference is the row itself.
      std::copy(row, row + row_bytes, out);
    } else {
      const std::uint8_t* above = image.at(0, y - 1);
      for (std::size_t i = 0; i < row_bytes; ++i) {
        // Wraps modulo 256, which the decoder's addition undoes: 10 below 20 is stored as 246.
        out[i] = static_cast<std::uint8_t>(row[i] - above[i]);
      }
    }
    out += row_bytes;
  }
  return rows;
}

// zlib's defaults (a 32 KB window, memory level 8): the bytes of compress2 at the same level.
std::string searched_deflate(const std::string& data) {
  z_stream stream{};
  if (deflateInit2(&stream, DEFLATE_LEVEL, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("cannot compress PNG data");
  }
  // Room for the worst case lets the single Z_FINISH call below complete the stream.
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  // Released before the result is checked, so the throw does not leak the stream's state.
  deflateEnd(&stream);
  if (result != Z_STREAM_END) {
    throw std::runtime_error("cannot compress PNG data");
  }
  return out;
}

struct CompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const noexcept {
    libdeflate_free_compressor(compressor);
  }
};

// A zlib stream, as PNG's IDAT carries, from libdeflate's quickest level.
std::string quick_deflate(const std::string& data) {
  const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
      libdeflate_alloc_compressor(QUICK_LEVEL));
  if (!compressor) {
    throw std::runtime_error("cannot compress PNG data");
  }
  std::string out(libdeflate_zlib_compress_bound(compressor.get(), data.size()), '\0');
  const std::size_t size =
      libdeflate_zlib_compress(compressor.get(), data.data(), data.size(), out.data(), out.size());
  // libdeflate returns 0 when the output does not fit.
  if (size == 0) {
    throw std::runtime_error("cannot compress PNG data");
  }
  out.resize(size);
  return out;
}

unsigned char colour_type(int bands) {
  constexpr std::array<unsigned char, 4> types{0, 4, 2, 6};  // grey, grey+alpha, RGB, RGBA
  return types[static_cast<std::size_t>(bands - 1)];
}

}  // namespace

std::string png_bytes(const Raster& image, PngDeflate deflate) {
  if (image.width <= 0 || image.height <= 0 || image.bands < 1 || image.bands > 4) {
    throw std::invalid_argument("a PNG is written from a non-empty image");
  }
  std::string header;
  put_u32_big_endian(header, static_cast<std::uint32_t>(image.width));
  put_u32_big_endian(header, static_cast<std::uint32_t>(image.height));
  header += '\x08';  // bits per channel
  header += static_cast<char>(colour_type(image.bands));
  header.append(3, '\0');  // deflate, adaptive filtering, no interlace
  std::string out("\x89PNG\r\n\x1a\n", 8);
  put_chunk(out, "IHDR", header);
  const std::string rows = filtered_rows(image);
  put_chunk(out, "IDAT",
            deflate == PngDeflate::quick ? quick_deflate(rows) : searched_deflate(rows));
  put_chunk(out, "IEND", "");
  return out;
}

}  // namespace reelnest::imaging
