/*
 * Builds and opens Fernet tokens with OpenSSL. Encrypting lays out header and ciphertext in one
 * buffer, signs it, then encodes the whole as Base64; decrypting goes the other way and checks
 * layout and signature before a block is decrypted. A bad token is answered with nothing, while a
 * failing HMAC, cipher set-up or random source throws.
 */
#include "core/store/fernet.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

#include "core/store/base64url.h"
#include "core/store/plain_text.h"

namespace reelnest::store {
namespace {

constexpr unsigned char VERSION = 0x80;
// Version byte, creation time and IV: 25 bytes ahead of the ciphertext.
constexpr std::size_t HEADER_SIZE = 1 + 8 + 16;
constexpr std::size_t MAC_SIZE = 32;
constexpr std::size_t BLOCK_SIZE = 16;

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const noexcept { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

const unsigned char* bytes_of(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

std::array<unsigned char, MAC_SIZE> hmac_sha256(const FernetKey& key, std::string_view data) {
  std::array<unsigned char, MAC_SIZE> mac{};
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), key.signing_key(), 16, bytes_of(data), data.size(), mac.data(), &length) ==
          nullptr ||
      length != MAC_SIZE) {
    throw std::runtime_error("HMAC-SHA256 failed");
  }
  return mac;
}

// Runs AES-128-CBC with PKCS#7 padding one way or the other into `out`, which has room for the
// input and one block more; the bytes written, or nothing when decryption finds the padding
// broken.
std::optional<std::size_t> aes_128_cbc(bool encrypt, const FernetKey& key, const unsigned char* iv,
                                       std::string_view input, unsigned char* out) {
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.encryption_key(),
                                    iv, encrypt ? 1 : 0) != 1) {
    throw std::runtime_error("AES-128-CBC is not available");
  }
  int written = 0;
  int last = 0;
  // Update writes whole blocks and Final the rest behind them, so the two counts add up to the
  // length: encrypting 20 bytes gives 16 and then 16, 32 in all. When decrypting, Final checks the
  // padding and fails if it is malformed.
  if (EVP_CipherUpdate(context.get(), out, &written, bytes_of(input),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), out + written, &last) != 1) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(written + last);
}

}  // namespace

std::optional<FernetKey> FernetKey::from_base64(std::string_view text) {
  const auto bytes = base64url_decode(text);
  // The length is checked before the copy because raw has room for exactly 32 bytes.
  if (!bytes || bytes->size() != KEY_SIZE) {
    return std::nullopt;
  }
  std::array<unsigned char, KEY_SIZE> raw{};
  std::copy(bytes->begin(), bytes->end(), raw.begin());
  return FernetKey(raw);
}

FernetKey FernetKey::generate() {
  std::array<unsigned char, KEY_SIZE> raw{};
  if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) {
    throw std::runtime_error("the secure random source failed");
  }
  return FernetKey(raw);
}

std::string FernetKey::to_base64() const {
  return base64url_encode(
      std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()));
}

std::string fernet_encrypt(const FernetKey& key, std::string_view plaintext,
                           std::int64_t unix_seconds, const FernetIv& iv) {
  std::string token;
  token.reserve(HEADER_SIZE + plaintext.size() + BLOCK_SIZE + MAC_SIZE);
  token += static_cast<char>(VERSION);
  const auto time = static_cast<std::uint64_t>(unix_seconds);
  // Highest byte first: 258 seconds becomes six zero bytes, then 1 and 2.
  for (int shift = 56; shift >= 0; shift -= 8) {
    token += static_cast<char>((time >> shift) & 0xFF);
  }
  token.append(reinterpret_cast<const char*>(iv.data()), iv.size());
  // The ciphertext goes straight after the header: the index is over a megabyte.
  const std::size_t header = token.size();
  // Padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes get room for 36, of which
  // 32 are used and the next resize drops 4.
  token.resize(header + plaintext.size() + BLOCK_SIZE);
  const std::size_t written = *aes_128_cbc(true, key, iv.data(), plaintext,
                                           reinterpret_cast<unsigned char*>(token.data() + header));
  token.resize(header + written);
  // The token holds header and ciphertext at this point, just what the signature must cover, so
  // this comes before the MAC is appended.
  const auto mac = hmac_sha256(key, token);
  token.append(reinterpret_cast<const char*>(mac.data()), mac.size());
  return base64url_encode(token);
}

std::string fernet_encrypt(const FernetKey& key, std::string_view plaintext,
                           std::int64_t unix_seconds) {
  FernetIv iv{};
  if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) {
    throw std::runtime_error("the secure random source failed");
  }
  return fernet_encrypt(key, plaintext, unix_seconds, iv);
}

std::optional<std::string> fernet_decrypt(const FernetKey& key, std::string_view token) {
  // Python's Fernet reads past white space around a token (an editor's final line break).
  const auto raw = base64url_decode(strip_white_space(token));
  // The shortest token is 25 + 16 + 32 = 73 bytes, since even an empty plaintext is padded to a
  // block. The size test must come first: it keeps the index and the unsigned subtraction after it
  // in range.
  if (!raw || raw->size() < HEADER_SIZE + BLOCK_SIZE + MAC_SIZE ||
      static_cast<unsigned char>((*raw)[0]) != VERSION ||
      (raw->size() - HEADER_SIZE - MAC_SIZE) % BLOCK_SIZE != 0) {
    return std::nullopt;
  }
  const std::string_view data(*raw);
  const std::string_view signed_part = data.substr(0, data.size() - MAC_SIZE);
  const auto expected = hmac_sha256(key, signed_part);
  // Takes the same time wherever the bytes differ. It runs before decryption, so a token that was
  // altered or signed under another key does not reach the padding check.
  if (CRYPTO_memcmp(expected.data(), data.data() + signed_part.size(), MAC_SIZE) != 0) {
    return std::nullopt;
  }
  // The IV follows the version byte and the 8 time bytes; the time is signed but not read here.
  const auto* iv = bytes_of(data.substr(9, 16));
  const std::string_view ciphertext = signed_part.substr(HEADER_SIZE);
  std::string plaintext(ciphertext.size() + BLOCK_SIZE, '\0');
  const std::optional<std::size_t> written =
      aes_128_cbc(false, key, iv, ciphertext, reinterpret_cast<unsigned char*>(plaintext.data()));
  if (!written) {
    return std::nullopt;
  }
  plaintext.resize(*written);
  return plaintext;
}

}  // namespace reelnest::store
