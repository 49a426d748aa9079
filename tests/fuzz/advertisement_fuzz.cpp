// The advertisement page: its character set (declared or detected), the decoding to UTF-8 and
// the text content of its HTML.
#include <fuzzer/FuzzedDataProvider.h>

#include "core/advertisement/html_text.h"
#include "core/advertisement/text_decoding.h"
#include "core/base/utf8_text.h"
#include "fuzz_support.h"

using namespace reelnest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::optional<std::string> content_type =
      input.ConsumeBool() ? std::optional(input.ConsumeRandomLengthString(64)) : std::nullopt;
  const std::string body = input.ConsumeRemainingBytesAsString();

  const std::string charset = advertisement::body_charset(content_type, body);
  const std::string text = advertisement::decode_to_utf8(body, charset);
  fuzz::require(base::is_valid_utf8(text), "decoded text is UTF-8");
  fuzz::require(base::is_valid_utf8(advertisement::html_text_content(text)),
                "the page's text is UTF-8");
  advertisement::html_text_content(body);
  return 0;
}
