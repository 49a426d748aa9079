#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reelnest::store {

// A Fernet key: 16 bytes for HMAC-SHA256 signing, then 16 bytes for AES-128-CBC.
class FernetKey {
 public:
  static constexpr std::size_t KEY_SIZE = 32;

  // Reads the 44-character URL-safe Base64 form; nothing when it does not hold 32 bytes.
  static std::optional<FernetKey> from_base64(std::string_view text);
  // 32 bytes from the secure random source. Throws std::runtime_error when it has none.
  static FernetKey generate();

  std::string to_base64() const;
  const unsigned char* signing_key() const { return bytes_.data(); }
  const unsigned char* encryption_key() const { return bytes_.data() + 16; }

 private:
  explicit FernetKey(const std::array<unsigned char, KEY_SIZE>& bytes) : bytes_(bytes) {}
  std::array<unsigned char, KEY_SIZE> bytes_;
};

using FernetIv = std::array<unsigned char, 16>;

// A token in the published layout, URL-safe Base64 of
//   0x80 | creation time (8 bytes, big-endian seconds) | IV (16) | AES-128-CBC ciphertext | HMAC
//   (32)
std::string fernet_encrypt(const FernetKey& key, std::string_view plaintext,
                           std::int64_t unix_seconds, const FernetIv& iv);
// The same with a fresh random IV. Throws std::runtime_error when the random source fails.
std::string fernet_encrypt(const FernetKey& key, std::string_view plaintext,
                           std::int64_t unix_seconds);

// The plaintext of an authentic token of any age, or nothing. White space around the token (a
// final line break) is passed over.
std::optional<std::string> fernet_decrypt(const FernetKey& key, std::string_view token);

}  // namespace reelnest::store
