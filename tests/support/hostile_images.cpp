/*
 * Builds PNG and JPEG files as byte strings in memory. The PNG is put together by hand: one
 * prepared row goes through zlib once per line, and the result is wrapped in chunks with their
 * lengths and checksums. The JPEGs come from libjpeg, which is also fed one row again and again,
 * so a large picture costs little memory here. The repeated-scan picture is an ordinary
 * progressive JPEG with its last scan copied in before the end marker.
 */
#include "support/hostile_images.h"

#include <zlib.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace reelnest::imaging::test_support {
namespace {

// Writes the highest byte first, as PNG stores its integers: 7000 is 0x1B58 and becomes 00 00 1B
// 58.
void append_u32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}

// The length counts the data alone, while the checksum covers the four type letters as well, so
// the two are joined before crc32 runs.
void append_chunk(std::string& out, const char* type, const std::string& data) {
  append_u32(out, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  append_u32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                   static_cast<uInt>(typed.size()))));
}

// The rows, each with filter byte 0, deflated row by row so that the raw picture is never held.
std::string deflated_rows(const std::vector<std::uint8_t>& row, int rows) {
  // The zeroed allocator fields make zlib use its own allocation functions.
  z_stream stream{};
  if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("deflateInit failed");
  }
  std::string out;
  std::vector<std::uint8_t> buffer(1 << 16);
  for (int y = 0; y < rows; ++y) {
    // deflate reads its input without changing it, so the same row can be handed over each time.
    stream.next_in = const_cast<Bytef*>(row.data());
    stream.avail_in = static_cast<uInt>(row.size());
    // Z_FINISH goes with the last row and closes the stream; with no rows the loop does not run
    // and the result is empty.
    const int flush = y + 1 == rows ? Z_FINISH : Z_NO_FLUSH;
    int status = Z_OK;
    // A full buffer may mean that more output is waiting, so deflate is called again. On the last
    // row the loop also goes on until the stream's end has been written.
    do {
      stream.next_out = buffer.data();
      stream.avail_out = static_cast<uInt>(buffer.size());
      status = deflate(&stream, flush);
      out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
    } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
  }
  deflateEnd(&stream);
  return out;
}

std::string jpeg_of(int w, int h, int bands, bool progressive) {
  jpeg_compress_struct encoder{};
  jpeg_error_mgr errors{};
  // The error manager must be in place before jpeg_create_compress. The standard one ends the
  // process on a fatal error, so no call below is checked.
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates one itself; `out` and `size` are final once
  // jpeg_finish_compress has run, and the caller frees the buffer.
  jpeg_mem_dest(&encoder, &out, &size);
  encoder.image_width = static_cast<JDIMENSION>(w);
  encoder.image_height = static_cast<JDIMENSION>(h);
  encoder.input_components = bands;
  encoder.in_color_space = bands == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, and for RGB input they halve the chroma. The factors
  // are therefore set to 1 afterwards, which gives 4:4:4.
  jpeg_set_defaults(&encoder);
  for (int c = 0; c < encoder.num_components; ++c) {
    encoder.comp_info[c].h_samp_factor = 1;
    encoder.comp_info[c].v_samp_factor = 1;
  }
  if (progressive) {
    jpeg_simple_progression(&encoder);
  }
  jpeg_start_compress(&encoder, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(w) * static_cast<std::size_t>(bands), 90);
  while (encoder.next_scanline < encoder.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&encoder, rows, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  std::free(out);
  return bytes;
}

}  // namespace

std::string sixteen_bit_png(int w, int h, Rgba left, Rgba right) {
  // One filter byte comes before 8 bytes for each pixel, so a width of 2 makes a row of 17 bytes.
  std::vector<std::uint8_t> row(1 + static_cast<std::size_t>(w) * 8, 0);
  for (int x = 0; x < w; ++x) {
    // An odd width gives the middle column to the right: at 3, column 0 is left and columns 1 and
    // 2 are right.
    const Rgba colour = x < w / 2 ? left : right;
    const std::array<std::uint8_t, 4> channels{colour.r, colour.g, colour.b, colour.a};
    for (std::size_t c = 0; c < 4; ++c) {
      // Writing the byte twice scales 8 bits exactly to 16: 200 becomes 0xC8C8, which is 200 *
      // 257.
      const std::size_t at = 1 + static_cast<std::size_t>(x) * 8 + c * 2;
      row[at] = channels[c];
      row[at + 1] = channels[c];
    }
  }
  std::string header;
  append_u32(header, static_cast<std::uint32_t>(w));
  append_u32(header, static_cast<std::uint32_t>(h));
  header += std::string{16, 6, 0, 0, 0};  // 16 bits, RGBA, deflate, no filter, no interlace
  std::string png = "\x89PNG\r\n\x1A\n";
  append_chunk(png, "IHDR", header);
  append_chunk(png, "IDAT", deflated_rows(row, h));
  append_chunk(png, "IEND", "");
  return png;
}

std::string flat_jpeg(int w, int h, int bands, bool progressive) {
  return jpeg_of(w, h, bands, progressive);
}

// Coded data has a zero byte after each 0xFF, so the backward search cannot stop inside the last
// scan's data. The tables defined before that scan stay in force for its copies.
std::string repeated_scan_jpeg(int w, int h, int repeats) {
  const std::string jpeg = jpeg_of(w, h, 1, true);
  // The last scan runs from its SOS marker to the EOI marker at the end.
  const std::size_t last_scan = jpeg.rfind("\xFF\xDA");
  // Leaves out the two-byte end marker, which is put back once after all the copies.
  const std::size_t end = jpeg.size() - 2;
  const std::string scan = jpeg.substr(last_scan, end - last_scan);
  std::string bomb = jpeg.substr(0, end);
  bomb.reserve(bomb.size() + scan.size() * static_cast<std::size_t>(repeats) + 2);
  for (int i = 0; i < repeats; ++i) {
    bomb += scan;
  }
  return bomb + "\xFF\xD9";
}

}  // namespace reelnest::imaging::test_support
