/*
 * Builds a multi-size icon in memory from one raster. The picture is brought to four channels and
 * the largest side first, and each smaller square is resized from that result. Every PNG stream is
 * finished before the directory is written, because an entry states its stream's length and
 * offset.
 */
#include "core/imaging/ico_file.h"

#include <array>
#include <cstdint>
#include <vector>

#include "core/imaging/image_codec.h"
#include "core/imaging/png_encoder.h"

namespace reelnest::imaging {
namespace {

constexpr std::array<int, 7> ICON_SIZES{16, 24, 32, 48, 64, 128, ICO_LARGEST_SIZE};

void put_u16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFFu);
  out += static_cast<char>((value >> 8) & 0xFFu);
}

// Low byte first, as ICO numbers are stored; bits above the 32nd are dropped.
void put_u32(std::string& out, std::size_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out += static_cast<char>((value >> shift) & 0xFFu);
  }
}

}  // namespace

std::string encode_ico(const Raster& image) {
  const Raster largest =
      image.bands == 4 ? resize_exact(image, ICO_LARGEST_SIZE, ICO_LARGEST_SIZE)
                       : resize_exact(with_bands(image, 4), ICO_LARGEST_SIZE, ICO_LARGEST_SIZE);
  std::vector<std::string> pngs;
  for (const int size : ICON_SIZES) {
    pngs.push_back(png_bytes(size == ICO_LARGEST_SIZE ? largest : resize_exact(largest, size, size),
                             PngDeflate::quick));
  }
  // ICONDIR (reserved, type 1 = icon, count), then one 16-byte ICONDIRENTRY per image, then
  // the PNG streams. A width or height of 0 means 256.
  std::string out;
  put_u16(out, 0);
  put_u16(out, 1);
  put_u16(out, static_cast<unsigned>(ICON_SIZES.size()));
  // The first stream follows the header and seven entries, at 6 + 16 x 7 = 118. If it takes 700
  // bytes, the second entry's offset is 818.
  std::size_t offset = 6 + 16 * ICON_SIZES.size();
  for (std::size_t i = 0; i < ICON_SIZES.size(); ++i) {
    // The field is one byte wide: 48 stays 48, 256 becomes 0.
    const auto side = static_cast<unsigned>(ICON_SIZES[i] & 0xFF);
    out += static_cast<char>(side);
    out += static_cast<char>(side);
    out += '\0';  // no palette
    out += '\0';
    put_u16(out, 1);   // colour planes
    put_u16(out, 32);  // bits per pixel
    put_u32(out, pngs[i].size());
    put_u32(out, offset);
    offset += pngs[i].size();
  }
  // The streams must follow in directory order, or the offsets above would point into the wrong
  // picture.
  for (const std::string& png : pngs) {
    out += png;
  }
  return out;
}

}  // namespace reelnest::imaging
