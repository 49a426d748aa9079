/*
 * Converts between bytes and URL-safe Base64 text through lookup tables built at compile time from
 * one alphabet, so the two directions cannot disagree. Encoding takes three bytes to four
 * characters, and decoding reverses this, refusing text of a wrong length or with a foreign
 * character.
 */
#include "core/store/base64url.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace reelnest::store {
namespace {

constexpr std::string_view ALPHABET =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr std::array<int, 256> make_decode_table() {
  std::array<int, 256> table{};
  // Zero is the value of 'A', so characters outside the alphabet need -1 to be told apart.
  table.fill(-1);
  for (std::size_t i = 0; i < ALPHABET.size(); ++i) {
    table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<int>(i);
  }
  return table;
}
constexpr std::array<int, 256> DECODE = make_decode_table();

// The two characters of every twelve bits: a three-byte group is two lookups, not four. The
// duplicate index, over a megabyte, is encoded whole on every save.
constexpr std::array<std::array<char, 2>, 4096> make_pair_table() {
  std::array<std::array<char, 2>, 4096> table{};
  for (std::size_t bits = 0; bits < table.size(); ++bits) {
    table[bits] = {ALPHABET[bits >> 6], ALPHABET[bits & 0x3F]};
  }
  return table;
}
constexpr std::array<std::array<char, 2>, 4096> PAIRS = make_pair_table();

}  // namespace

std::string base64url_encode(std::string_view bytes) {
  // Rounded up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters. Starting as '='
  // leaves the padding already written.
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  char* o = out.data();
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3, o += 4) {
    const std::uint32_t group =
        (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | std::uint32_t{in[i + 2]};
    // "Man" is 0x4D616E: the upper twelve bits, 0x4D6, give "TW" and the lower, 0x16E, give "Fu".
    std::memcpy(o, PAIRS[group >> 12].data(), 2);
    std::memcpy(o + 2, PAIRS[group & 0xFFF].data(), 2);
  }
  // One or two bytes left: their sextets, then the padding already in place.
  if (const std::size_t left = bytes.size() - i; left > 0) {
    std::uint32_t group = std::uint32_t{in[i]} << 16;
    if (left == 2) {
      group |= std::uint32_t{in[i + 1]} << 8;
    }
    // One more character than bytes left: "M" fills two, giving "TQ==".
    for (std::size_t k = 0; k <= left; ++k) {
      o[k] = ALPHABET[(group >> (18 - 6 * k)) & 0x3F];
    }
  }
  return out;
}

std::optional<std::string> base64url_decode(std::string_view text) {
  if (text.size() % 4 != 0) {
    return std::nullopt;
  }
  std::size_t padding = 0;
  // Counts two at most; a third '=' is then looked up like other characters and refused.
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
    ++padding;
  }
  // "TQ==" has room for 3 - 2 = 1 byte. Empty text gives an empty result, not a refusal.
  std::string out(text.size() / 4 * 3 - padding, '\0');
  char* o = out.data();
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t position = i + k;
      int sextet = 0;
      // Padding places add zero bits, which keeps the group 24 bits wide for the shifts below.
      if (position < text.size() - padding) {
        sextet = DECODE[static_cast<unsigned char>(text[position])];
        if (sextet < 0) {
          return std::nullopt;
        }
      }
      group = (group << 6) | static_cast<std::uint32_t>(sextet);
    }
    // Only the last group is cut short, dropping the bytes that padding stood for; this matches
    // the size reserved for the output.
    const std::size_t bytes_in_group = (i + 4 == text.size()) ? 3 - padding : 3;
    for (std::size_t k = 0; k < bytes_in_group; ++k) {
      *o++ = static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
    }
  }
  return out;
}

}  // namespace reelnest::store
