// Fernet tokens and the encrypted store that keeps JSON documents in them.
#include <fuzzer/FuzzedDataProvider.h>

#include "core/store/encrypted_store.h"
#include "core/store/fernet.h"
#include "fuzz_support.h"

using namespace reelnest;

// Gives arbitrary text to the token, key and store readers, which must cope with malformed input
// without crashing, and checks that encrypting and then decrypting returns the same text at an
// arbitrary time stamp.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const store::FernetKey key =
      *store::FernetKey::from_base64("cw_0x689RpI-jtRR7oE8h_eQsKImvJapLeSbXpwF4e4=");
  FuzzedDataProvider input(data, size);
  const auto seconds = input.ConsumeIntegral<std::int64_t>();
  const std::string text = input.ConsumeRemainingBytesAsString();

  // Here the raw input itself plays the token, so the result is ignored.
  store::fernet_decrypt(key, text);
  const std::string token = store::fernet_encrypt(key, text, seconds);
  fuzz::require(store::fernet_decrypt(key, token) == text, "a token decrypts to its plaintext");

  const base::Context& context = fuzz::fuzz_app().context();
  store::decrypt_data(context, text);
  store::FernetKey::from_base64(text);
  return 0;
}
