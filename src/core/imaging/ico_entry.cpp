#include "core/imaging/ico_entry.h"

#include <cstdint>
#include <stdexcept>

namespace reelnest::imaging {
namespace {

// ICO layout: a 6-byte header (reserved 0, type 1, image count), then one 16-byte directory
// entry per image: width, height (0 meaning 256), colours, reserved, planes, bits per pixel,
// the image's byte count and its offset from the file's start. Numbers are little-endian.
constexpr std::size_t HEADER_SIZE = 6;
constexpr std::size_t ENTRY_SIZE = 16;

std::uint32_t little_endian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

}  // namespace

std::string ico_entry_bytes(std::string_view ico, int size) {
  if (ico.size() < HEADER_SIZE || little_endian(ico, 0, 2) != 0 || little_endian(ico, 2, 2) != 1) {
    throw std::runtime_error("not an ICO file");
  }
  const std::size_t count = little_endian(ico, 4, 2);
  if (ico.size() < HEADER_SIZE + count * ENTRY_SIZE) {
    throw std::runtime_error("the ICO directory is cut short");
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = HEADER_SIZE + i * ENTRY_SIZE;
    const int width = static_cast<unsigned char>(ico[entry]);
    const int height = static_cast<unsigned char>(ico[entry + 1]);
    if ((width == 0 ? 256 : width) != size || (height == 0 ? 256 : height) != size) {
      continue;
    }
    const std::size_t length = little_endian(ico, entry + 8, 4);
    const std::size_t offset = little_endian(ico, entry + 12, 4);
    if (offset > ico.size() || length > ico.size() - offset) {
      throw std::runtime_error("an ICO image lies outside the file");
    }
    return std::string(ico.substr(offset, length));
  }
  throw std::runtime_error("the ICO file holds no " + std::to_string(size) + "-pixel image");
}

}  // namespace reelnest::imaging
