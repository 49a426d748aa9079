// The translation service's answer as the translation client reads it: whatever the body, the
// text it takes is UTF-8 and made only of the body's own strings, or the answer is refused.
#include <exception>

#include "core/base/utf8_text.h"
#include "core/metadata/translation_client.h"
#include "fuzz_support.h"

using namespace reelnest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body = fuzz::text_of(data, size);
  std::string translated;
  try {
    translated = metadata::read_translation_answer(body);
  } catch (const std::exception&) {
    // The client logs a refused answer and keeps the untranslated summary.
    return 0;
  }
  fuzz::require(base::is_valid_utf8(translated), "a translation is UTF-8");
  // Every byte of the translation stands in one of the body's strings, written there at least
  // as long (an escape is longer than what it stands for).
  fuzz::require(translated.size() <= size, "a translation is no longer than the answer");
  return 0;
}
