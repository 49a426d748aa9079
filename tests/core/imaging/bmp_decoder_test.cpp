/*
 * Builds small bitmaps in memory, so a layout or a defect can be described in a line or two, and
 * checks what the decoder makes of them. Accepted bitmaps are compared by size, bands and pixels;
 * refused ones must throw ImageDecodeError. The last test decodes stored picture files through the
 * general entry point, which would expose a misreading of the format shared by the builder and the
 * decoder.
 */
#include "core/imaging/bmp_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/imaging/image_codec.h"
#include "support/fake_http_server.h"

namespace reelnest::imaging {
namespace {

// BMP numbers are stored low byte first. Nothing checks the range, so the string must already
// reach past the bytes written.
void put16(std::string& out, std::size_t at, std::uint32_t value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::size_t at, std::uint32_t value) {
  put16(out, at, value & 0xFFFF);
  put16(out, at + 2, value >> 16);
}

// A bitmap of `width` x `height` (negative: top-down) whose pixels are given as little-endian
// words of `bits` bits, row by row from the first row stored; rows are padded to four bytes.
struct BitmapSpec {
  std::int32_t width;
  std::int32_t height;
  std::uint16_t bits;
  std::uint32_t compression;
  std::uint32_t info_bytes;
  std::vector<std::uint32_t> masks;  // written after a 40-byte header or into a longer one
  // The number of stored rows follows from this list and not from height, so a test can give a
  // height that does not match the data.
  std::vector<std::uint32_t> pixels;
};

std::string bitmap(const BitmapSpec& layout) {
  // The masks start at byte 54 either way, after the 14-byte file header and 40 more bytes. Behind
  // a 40-byte header they push the pixels back, from 54 to 66 for three masks; a longer header
  // already has room for them.
  const std::size_t masks_after_header = layout.info_bytes == 40 ? layout.masks.size() * 4 : 0;
  const std::size_t offset = 14 + layout.info_bytes + masks_after_header;
  const std::size_t pixel_bytes = layout.bits / 8u;
  const std::size_t width = layout.width > 0 ? static_cast<std::size_t>(layout.width) : 0;
  // Rounds up to a multiple of four: three 24-bit pixels take 9 bytes, so their row takes 12.
  const std::size_t stride = (width * pixel_bytes + 3) / 4 * 4;
  // A width of zero would divide by zero here; such a bitmap gets its header and no pixels.
  const std::size_t rows = width == 0 ? 0 : layout.pixels.size() / width;
  std::string out(offset + stride * rows, '\0');
  out[0] = 'B';
  out[1] = 'M';
  put32(out, 2, static_cast<std::uint32_t>(out.size()));
  put32(out, 10, static_cast<std::uint32_t>(offset));
  put32(out, 14, layout.info_bytes);
  put32(out, 18, static_cast<std::uint32_t>(layout.width));
  put32(out, 22, static_cast<std::uint32_t>(layout.height));
  put16(out, 26, 1);
  put16(out, 28, layout.bits);
  put32(out, 30, layout.compression);
  // The bound keeps masks from running into the pixel data.
  for (std::size_t i = 0; i < layout.masks.size() && 54 + i * 4 + 4 <= offset; ++i) {
    put32(out, 54 + i * 4, layout.masks[i]);
  }
  // Pixels must go in last. With a 12-byte header they begin at byte 26, where header fields have
  // just been written.
  for (std::size_t i = 0; i < rows * width; ++i) {
    const std::size_t at = offset + (i / width) * stride + (i % width) * pixel_bytes;
    for (std::size_t b = 0; b < pixel_bytes; ++b) {
      out[at + b] = static_cast<char>((layout.pixels[i] >> (8 * b)) & 0xFF);
    }
  }
  return out;
}

std::vector<std::uint8_t> bytes_of(std::initializer_list<int> values) {
  std::vector<std::uint8_t> bytes;
  for (const int v : values) {
    bytes.push_back(static_cast<std::uint8_t>(v));
  }
  return bytes;
}

TEST(BmpDecoder, ReadsUncompressedLayoutsToTopDownRows) {
  struct Case {
    const char* what;
    BitmapSpec layout;
    int bands;
    std::vector<std::uint8_t> pixels;  // top row first
  };
  // In the first case the bottom row is stored first, so the words 1, 2 and 3 come out on top, and
  // 0x0000FF is blue because blue is the low byte. In the fourth, 0x40000000 has an alpha of 1 out
  // of 3, which scales to 85 out of 255.
  const Case cases[] = {
      {"24 bits, bottom-up, rows padded",
       {3, 2, 24, 0, 40, {}, {0x0000FF, 0x00FF00, 0xFF0000, 1, 2, 3}},
       3,
       bytes_of({0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 255, 0, 255, 0, 255, 0, 0})},
      {"32 bits, top-down, the fourth byte unused",
       {1, -2, 32, 0, 40, {}, {0xAA102030, 0xAA405060}},
       3,
       bytes_of({0x10, 0x20, 0x30, 0x40, 0x50, 0x60})},
      {"bit fields in RGBA order after a 40-byte header",
       {1, 1, 32, 3, 40, {0xFF000000, 0x00FF0000, 0x0000FF00}, {0x11223344}},
       3,
       bytes_of({0x11, 0x22, 0x33})},
      {"bit fields of 10 and 2 bits with alpha in a 124-byte header",
       {2,
        1,
        32,
        3,
        124,
        {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
        {0xFFFFFFFF, 0x40000000}},
       4,
       bytes_of({255, 255, 255, 255, 0, 0, 0, 85})},
      {"an alpha mask with no alpha anywhere means opaque",
       {1, 1, 32, 3, 108, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {0x00010203}},
       3,
       bytes_of({1, 2, 3})},
  };
  for (const Case& c : cases) {
    const Raster image = decode_bmp(bitmap(c.layout));
    EXPECT_EQ(image.width, c.layout.width) << c.what;
    // The sign of the height only tells the row order, so the raster reports the absolute value.
    EXPECT_EQ(image.height, std::abs(c.layout.height)) << c.what;
    EXPECT_EQ(image.bands, c.bands) << c.what;
    EXPECT_EQ(image.pixels, c.pixels) << c.what;
  }
}

TEST(BmpDecoder, RefusesWhatItDoesNotRead) {
  const BitmapSpec plain{2, 2, 24, 0, 40, {}, {1, 2, 3, 4}};
  std::vector<std::pair<const char*, std::string>> cases;
  // Each change is made to a fresh copy of plain, so no case carries over a defect from the one
  // before.
  const auto with = [&](const char* what, auto change) {
    BitmapSpec layout = plain;
    change(layout);
    cases.emplace_back(what, bitmap(layout));
  };
  with("RLE", [](BitmapSpec& s) { s.compression = 1; });
  with("an embedded JPEG", [](BitmapSpec& s) { s.compression = 4; });
  with("24-bit bit fields", [](BitmapSpec& s) { s.compression = 3; });
  with("a palette", [](BitmapSpec& s) { s.bits = 8; });
  with("16 bits", [](BitmapSpec& s) { s.bits = 16; });
  with("no width", [](BitmapSpec& s) { s.width = 0; });
  with("no height", [](BitmapSpec& s) { s.height = 0; });
  with("a 12-byte header", [](BitmapSpec& s) { s.info_bytes = 12; });
  with("a mask with gaps", [](BitmapSpec& s) {
    // The first mask below has two separate runs of ones. It is only read with 32 bits and
    // compression 3, so both are set along with it.
    s.bits = 32;
    s.compression = 3;
    s.masks = {0x00FF00FF, 0x0000FF00, 0xFF000000};
  });
  // Four pixels do not fill one row of 60000, so the builder writes just the 54-byte header. The
  // product, 3.6 billion, does not fit a signed 32-bit integer.
  with("60000 x 60000", [](BitmapSpec& s) { s.width = s.height = 60'000; });
  const std::string whole = bitmap(plain);
  // The byte cut off is padding of the last row, so a row has to be present with its padding. The
  // cut at 30 ends the data just before the compression field.
  cases.emplace_back("pixels cut short", whole.substr(0, whole.size() - 1));
  cases.emplace_back("the header cut short", whole.substr(0, 30));
  std::string far_offset = whole;
  // This offset plus the 16 bytes of pixel data is exactly 2 to the power of 32, so a 32-bit sum
  // would wrap to 0 and seem to fit.
  put32(far_offset, 10, 0xFFFFFFF0);
  cases.emplace_back("pixels past the end", far_offset);
  for (const auto& [what, bytes] : cases) {
    EXPECT_THROW(decode_bmp(bytes), ImageDecodeError) << what;
  }
}

// Bitmaps another program wrote read as the same pixels as their PNG twins.
TEST(BmpDecoder, MatchesThePngOfTheSamePicture) {
  for (const auto& [bmp, png] :
       {std::pair{"imaging/bmp_sample_24.bmp", "imaging/bmp_sample.png"},
        std::pair{"imaging/bmp_sample_alpha.bmp", "imaging/bmp_sample_alpha.png"}}) {
    // The bytes are all that decode_image receives, so it has to tell the two formats apart by
    // content.
    const Raster from_bmp = decode_image(test::fixture_bytes(bmp));
    const Raster from_png = decode_image(test::fixture_bytes(png));
    EXPECT_EQ(from_bmp.bands, from_png.bands) << bmp;
    EXPECT_EQ(from_bmp.width, from_png.width) << bmp;
    EXPECT_EQ(from_bmp.pixels, from_png.pixels) << bmp;
  }
}

}  // namespace
}  // namespace reelnest::imaging
