/*
 * Decodes uncompressed 24- and 32-bit bitmaps into a Raster. read_layout checks the headers
 * through a bounds-checked reader and describes each colour channel as a bit mask, so that one
 * pixel loop serves both depths. decode_bmp then tests once that the whole pixel area is present,
 * because the loop reads the bytes directly. Rows are unpacked from the top down into one reused
 * buffer and handed to a RowReduction, which produces the picture.
 */
#include "core/imaging/bmp_decoder.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/imaging/image_codec.h"
#include "core/imaging/row_reduction.h"

namespace reelnest::imaging {
namespace {

// The file header is 14 bytes; the info header that follows starts with its own size.
constexpr std::size_t FILE_HEADER_BYTES = 14;
constexpr std::uint32_t BITMAP_RGB = 0;
constexpr std::uint32_t BITMAP_BITFIELDS = 3;

[[noreturn]] void refuse(const std::string& why) {
  throw ImageDecodeError("cannot identify image file: " + why);
}

// Header fields are read byte by byte, independent of the machine's byte order and alignment; each
// read is checked against the end of the data and refuses a short file.
class LittleEndianReader {
 public:
  explicit LittleEndianReader(std::string_view bytes) : bytes_(bytes) {}

  std::uint32_t u32(std::size_t at) const {
    require(at, 4);
    std::uint32_t value = 0;
    for (std::size_t i = 4; i > 0; --i) {
      value = (value << 8) | static_cast<unsigned char>(bytes_[at + i - 1]);
    }
    return value;
  }
  std::uint16_t u16(std::size_t at) const {
    require(at, 2);
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes_[at]) |
                                      (static_cast<unsigned char>(bytes_[at + 1]) << 8));
  }
  std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }

  void require(std::size_t at, std::size_t count) const {
    // Compared by subtraction after at is known to be in range, since at + count could wrap
    // around.
    if (at > bytes_.size() || count > bytes_.size() - at) {
      refuse("the bitmap is cut short");
    }
  }

 private:
  std::string_view bytes_;
};

// One colour channel as a bit mask of the pixel: where it starts and how wide it is.
struct ChannelMask {
  std::uint32_t mask = 0;
  int shift = 0;
  int width = 0;

  static ChannelMask of(std::uint32_t mask) {
    ChannelMask channel;
    channel.mask = mask;
    if (mask != 0) {
      channel.shift = std::countr_zero(mask);
      channel.width = std::popcount(mask);
      // For an unbroken run of ones, start plus width equals the position just above the highest
      // one: 0x00FF0000 gives 16 + 8 = 24. 0x0F0F gives 0 + 8 against 12 and is refused, as
      // value() relies on adjacent bits.
      if (channel.shift + channel.width != 32 - std::countl_zero(mask)) {
        refuse("a bitmap channel mask with gaps");
      }
    }
    return channel;
  }

  // The channel's value scaled to 8 bits: the top bits repeated into the low ones.
  std::uint8_t value(std::uint32_t pixel) const {
    if (width == 0) {
      return 0;
    }
    const std::uint32_t raw = (pixel & mask) >> shift;
    if (width >= 8) {
      // Wider channels keep their top eight bits; a 10-bit value loses its lowest two.
      return static_cast<std::uint8_t>(raw >> (width - 8));
    }
    std::uint32_t scaled = 0;
    // A 5-bit 10110 is repeated to 1011010110, ten bits, and the shift by 10 - 8 = 2 leaves
    // 10110101. Full scale thus becomes 255 and zero stays 0.
    for (int filled = 0; filled < 8; filled += width) {
      scaled = (scaled << width) | raw;
    }
    return static_cast<std::uint8_t>(scaled >> (((8 + width - 1) / width) * width - 8));
  }
};

// The order of masks is also the order of the bands written to each output row.
struct BitmapLayout {
  int width = 0;
  int height = 0;
  bool top_down = false;
  int bits = 0;
  std::uint32_t compression = 0;
  std::size_t pixels_at = 0;
  std::array<ChannelMask, 4> masks;  // red, green, blue, alpha
};

BitmapLayout read_layout(const LittleEndianReader& reader) {
  BitmapLayout layout;
  if (reader.u16(0) != 0x4D42) {
    refuse("no bitmap signature");
  }
  layout.pixels_at = reader.u32(10);
  const std::uint32_t info_bytes = reader.u32(FILE_HEADER_BYTES);
  if (info_bytes < 40 || info_bytes > 124) {
    refuse("a bitmap header of " + std::to_string(info_bytes) + " bytes");
  }
  const std::int32_t width = reader.i32(FILE_HEADER_BYTES + 4);
  const std::int32_t height = reader.i32(FILE_HEADER_BYTES + 8);
  layout.bits = reader.u16(FILE_HEADER_BYTES + 14);
  layout.compression = reader.u32(FILE_HEADER_BYTES + 16);
  // INT32_MIN is refused because its negation below would overflow; any other negative height
  // marks rows stored top first.
  if (width <= 0 || height == 0 || height == INT32_MIN) {
    refuse("a bitmap without pixels");
  }
  layout.width = width;
  layout.top_down = height < 0;
  layout.height = height < 0 ? -height : height;
  // Must come before decode_bmp computes the stride and allocates the row buffer from these
  // dimensions.
  require_decodable_size(static_cast<std::uint64_t>(layout.width),
                         static_cast<std::uint64_t>(layout.height));
  if (layout.bits != 24 && layout.bits != 32) {
    refuse("a bitmap of " + std::to_string(layout.bits) + " bits per pixel");
  }
  if (layout.compression == BITMAP_RGB) {
    // Pixels are stored blue first, so reading them as little-endian numbers puts red in bits 16
    // to 23 at either depth. The zero alpha mask leaves the fourth byte of a 32-bit pixel unused.
    layout.masks = {ChannelMask::of(0x00FF0000), ChannelMask::of(0x0000FF00),
                    ChannelMask::of(0x000000FF), ChannelMask::of(0)};
  } else if (layout.compression == BITMAP_BITFIELDS && layout.bits == 32) {
    // The masks follow a 40-byte header and are part of the longer ones, alpha from 56 bytes.
    const std::size_t at = FILE_HEADER_BYTES + 40;
    layout.masks = {ChannelMask::of(reader.u32(at)), ChannelMask::of(reader.u32(at + 4)),
                    ChannelMask::of(reader.u32(at + 8)),
                    ChannelMask::of(info_bytes >= 56 ? reader.u32(at + 12) : 0)};
  } else {
    refuse("a compressed bitmap (" + std::to_string(layout.compression) + ")");
  }
  return layout;
}

}  // namespace

Raster decode_bmp(std::string_view bytes, const DecodePlan& plan) {
  if (bytes.size() > MAX_ENCODED_BYTES) {
    throw ImageDecodeError("image file is larger than 50 MB");
  }
  const LittleEndianReader reader(bytes);
  const BitmapLayout layout = read_layout(reader);
  const std::size_t pixel_bytes = static_cast<std::size_t>(layout.bits) / 8;
  // Rows are padded to whole 32-bit words.
  const std::size_t stride = (static_cast<std::size_t>(layout.width) * pixel_bytes + 3) / 4 * 4;
  // Covers every row, padding included: at 24 bits a width of 5 takes 15 bytes and a stride of 16.
  // The unchecked source pointer below depends on this test.
  reader.require(layout.pixels_at, stride * static_cast<std::size_t>(layout.height));

  const bool has_alpha = layout.masks[3].mask != 0;
  const int bands = has_alpha ? 4 : 3;
  RowReduction reduction(layout.width, layout.height, bands,
                         plan.reduction(layout.width, layout.height, bands));
  std::vector<std::uint8_t> row(static_cast<std::size_t>(layout.width) *
                                static_cast<std::size_t>(bands));
  bool any_alpha = false;
  // Top to bottom, as the reduction takes the rows.
  for (int y = 0; y < layout.height; ++y) {
    plan.check_time();
    // Unless top_down is set, the file holds the bottom row first: with a height of 10, output row
    // 0 comes from stored row 9.
    const int stored = layout.top_down ? y : layout.height - 1 - y;
    const char* source =
        bytes.data() + layout.pixels_at + stride * static_cast<std::size_t>(stored);
    std::uint8_t* target = row.data();
    for (int x = 0; x < layout.width; ++x) {
      std::uint32_t pixel = 0;
      // Starts at the pixel's last byte so that its first one ends up lowest, where the masks
      // expect it.
      for (std::size_t i = pixel_bytes; i > 0; --i) {
        pixel = (pixel << 8) | static_cast<unsigned char>(source[i - 1]);
      }
      source += pixel_bytes;
      for (int band = 0; band < bands; ++band) {
        *target++ = layout.masks[static_cast<std::size_t>(band)].value(pixel);
      }
      // target has moved past the pixel, so target[-1] is its alpha, the last band written. One
      // non-zero value anywhere keeps the alpha band.
      any_alpha = any_alpha || (has_alpha && target[-1] != 0);
    }
    reduction.add_row(row.data());
  }
  Raster image = reduction.take();
  // Writers that name an alpha mask but leave it zero mean an opaque picture.
  return has_alpha && !any_alpha ? with_bands(image, 3) : image;
}

}  // namespace reelnest::imaging
