/*
 * Holds token encryption, keys and URL-safe Base64 to fixed expected values, then feeds them
 * damaged input. One generation vector from a fixture gives the known key, time, IV and token, and
 * the tests that need a real token start from it. Altered token bytes either keep a MAC that no
 * longer fits or are signed again, so that the checks behind the MAC are reached too. A refusal
 * shows as an empty optional, not as an exception. The Base64 tests come last and cover the
 * encoding in which tokens and keys are both written.
 */
#include "core/store/fernet.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <fstream>

#include "core/store/base64url.h"
#include "core/store/json_text.h"

namespace reelnest::store {
namespace {

// secret stays the Base64 text of the key; a test parses or decodes it where it needs the bytes.
struct Vector {
  std::string token;
  std::int64_t now;
  FernetIv iv{};
  std::string src;
  std::string secret;
};

Vector generation_vector() {
  std::ifstream file(REELNEST_FIXTURES_DIR "/fernet/generate.json");
  const Json v = Json::parse(file).at(0);
  // The IV starts zeroed here because the fixture holds it as a list of numbers; the loop below
  // fills its 16 bytes one by one.
  Vector vector{v["token"], v["now_unix"], {}, v["src"], v["secret"]};
  for (std::size_t i = 0; i < 16; ++i) {
    vector.iv[i] = v["iv"][i].get<unsigned char>();
  }
  return vector;
}

// Re-signs raw token bytes (without MAC) with the vector's signing key.
std::string signed_token(const Vector& v, std::string raw) {
  const std::string key = *base64url_decode(v.secret);
  unsigned char mac[32];
  unsigned int length = 0;
  // A Fernet key is 32 bytes: the first 16 sign and the last 16 encrypt. Hence the fixed 16 and
  // not key.size(), which would give a MAC the decoder refuses.
  HMAC(EVP_sha256(), key.data(), 16, reinterpret_cast<const unsigned char*>(raw.data()), raw.size(),
       mac, &length);
  raw.append(reinterpret_cast<const char*>(mac), length);
  return base64url_encode(raw);
}

TEST(Fernet, ReproducesThePublishedGenerationVector) {
  const Vector v = generation_vector();
  const auto key = FernetKey::from_base64(v.secret);
  ASSERT_TRUE(key);
  // With time and IV given, encryption has nothing random left, so the token can be compared as
  // text.
  EXPECT_EQ(fernet_encrypt(*key, v.src, v.now, v.iv), v.token);
  EXPECT_EQ(fernet_decrypt(*key, v.token), v.src);
  EXPECT_EQ(key->to_base64(), v.secret);
}

TEST(Fernet, RandomTokensRoundTripAndDiffer) {
  const FernetKey key = FernetKey::generate();
  // 32 bytes are ten groups of three, 40 characters, and two bytes over, which take three
  // characters and one '=': 44.
  EXPECT_EQ(key.to_base64().size(), 44u);
  const std::string a = fernet_encrypt(key, "{\"a\": 1}", 1);
  // Key, text and time are the same as for the first token, so only the IV can make the two
  // differ.
  const std::string b = fernet_encrypt(key, "{\"a\": 1}", 1);
  EXPECT_NE(a, b);
  EXPECT_EQ(fernet_decrypt(key, a), "{\"a\": 1}");
  // Padding turns an empty text into one whole block. It must come back as an empty string, which
  // is not the same as the empty optional of a refusal.
  EXPECT_EQ(fernet_decrypt(key, fernet_encrypt(key, "", 0)), "");
}

TEST(Fernet, RefusesEveryTokenThatIsNotAuthentic) {
  const Vector v = generation_vector();
  const FernetKey key = *FernetKey::from_base64(v.secret);
  const std::string raw = *base64url_decode(v.token);
  // The MAC is the last 32 bytes; what is left is the part it signs.
  const std::string unsigned_part = raw.substr(0, raw.size() - 32);

  std::string changed_mac = raw;
  changed_mac.back() = static_cast<char>(changed_mac.back() ^ 1);
  std::string changed_character = v.token;
  // Choosing by the present character makes sure that it really changes. Character 20 opens the
  // sixth group of four and so carries the top bits of byte 15, which lies in the IV: only the MAC
  // can tell.
  changed_character[20] = changed_character[20] == 'A' ? 'B' : 'A';
  std::string wrong_version = unsigned_part;
  // Fernet's version byte is 0x80. Signed again below, this token can be refused for its version
  // alone.
  wrong_version[0] = '\x81';
  // Authentic MACs over a ciphertext that is not whole blocks, and over broken padding.
  const std::string partial_block = unsigned_part.substr(0, unsigned_part.size() - 1);
  // 25 bytes are the version (1), the time (8) and the IV (16). The 16 bytes after them are one
  // whole block, so the length is right and only the padding is left to fail.
  const std::string bad_padding = unsigned_part.substr(0, 25) + std::string(16, '\x42');

  // Cutting 8 characters leaves whole Base64 groups, so the truncated token still decodes and
  // fails later. 40 bytes cannot hold the 25 in front and a 32-byte MAC. The other key encrypts
  // the same text with the same time and IV, so nothing but the key differs.
  const std::pair<const char*, std::string> cases[] = {
      {"changed MAC", base64url_encode(changed_mac)},
      {"one character changed", changed_character},
      {"truncated", v.token.substr(0, v.token.size() - 8)},
      {"too short", base64url_encode(raw.substr(0, 40))},
      {"not Base64", "%%%%" + v.token.substr(4)},
      {"a line break inside", v.token.substr(0, 20) + "\n" + v.token.substr(20)},
      {"empty", ""},
      {"wrong version", signed_token(v, wrong_version)},
      {"partial block", signed_token(v, partial_block)},
      {"broken padding", signed_token(v, bad_padding)},
      {"another key", fernet_encrypt(FernetKey::generate(), v.src, v.now, v.iv)},
  };
  for (const auto& [name, token] : cases) {
    EXPECT_EQ(fernet_decrypt(key, token), std::nullopt) << name;
  }
}

// As Python's Fernet reads them: a token file an editor ended with a line break is the token.
TEST(Fernet, WhiteSpaceAroundATokenIsPassedOver) {
  const Vector v = generation_vector();
  const FernetKey key = *FernetKey::from_base64(v.secret);
  // White space is dropped at the ends only; a line break inside a token is refused above.
  for (const std::string& token : {v.token + "\n", v.token + "\r\n", " " + v.token + "\t\n\n"}) {
    EXPECT_EQ(fernet_decrypt(key, token), v.src) << token;
  }
}

TEST(Fernet, AcceptsTokensOfAnyAge) {
  const FernetKey key = FernetKey::generate();
  EXPECT_EQ(fernet_decrypt(key, fernet_encrypt(key, "old", 0)), "old");
  EXPECT_EQ(fernet_decrypt(key, fernet_encrypt(key, "future", 4102444800)), "future");
}

// A key is read more strictly than a token: the line break that a token may end with makes a key
// unreadable.
TEST(FernetKey, ReadsOnlyThirtyTwoBytesOfUrlSafeBase64) {
  const char* bad[] = {
      "",
      "cw_0x689RpI-jtRR7oE8h_eQsKImvJapLeSbXpwF4e4",     // padding missing
      "cw_0x689RpI-jtRR7oE8h_eQsKImvJapLeSbXpwF4e4==",   // 45 characters
      "cw/0x689RpI+jtRR7oE8h/eQsKImvJapLeSbXpwF4e4=",    // standard alphabet
      "cw_0x689RpI-jtRR7oE8h_eQsKImvJapLeSbXpw=",        // 28 bytes
      "cw_0x689RpI-jtRR7oE8h_eQsKImvJapLeSbXpwF4e4=\n",  // trailing line break
  };
  for (const char* text : bad) {
    EXPECT_FALSE(FernetKey::from_base64(text)) << text;
  }
}

TEST(Base64Url, EncodesAndDecodesEveryTailLength) {
  // One byte over gives two characters and "==", two bytes give three and "=". The last pair
  // reaches both characters that differ from standard Base64: FB FF splits into 62, 63 and 60,
  // which is "-_8".
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xfb\xff", "-_8="}};
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(base64url_encode(bytes), text);
    EXPECT_EQ(base64url_decode(text), bytes);
  }
  // In order: not a whole group, one character that holds only six bits, a letter after the
  // padding, the standard alphabet's '+', and padding in front.
  for (const char* bad : {"Zg=", "Z===", "Zg=a", "Z+8=", "=Zg="}) {
    EXPECT_EQ(base64url_decode(bad), std::nullopt) << bad;
  }
}

// Every byte value, as Python's base64.urlsafe_b64encode gives it; then every twelve-bit half of
// a group in both halves, read back by the decoder.
TEST(Base64Url, EncodesEveryByteAndEveryHalfGroupAsPythonDoes) {
  std::string every_byte;
  for (int b = 0; b < 256; ++b) {
    every_byte += static_cast<char>(b);
  }
  EXPECT_EQ(
      base64url_encode(every_byte),
      "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0-"
      "P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn-"
      "AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq-wsbKztLW2t7i5uru8vb6_"
      "wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t_g4eLj5OXm5-jp6uvs7e7v8PHy8_T19vf4-fr7_P3-_w==");
  std::string halves;
  // Each v is written twice into three bytes: 0xABC gives AB CA BC, whose first and last twelve
  // bits are both ABC.
  for (unsigned v = 0; v < 4096; ++v) {
    halves += static_cast<char>(v >> 4);
    halves += static_cast<char>(((v & 0xF) << 4) | (v >> 8));
    halves += static_cast<char>(v & 0xFF);
  }
  EXPECT_EQ(base64url_decode(base64url_encode(halves)), halves);
}

}  // namespace
}  // namespace reelnest::store
