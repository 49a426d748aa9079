// The advertisement page: its character set (declared or detected), the decoding to UTF-8 and
// the text content of its HTML.
#include <fuzzer/FuzzedDataProvider.h>

#include "app/utf8_text.h"
#include "fuzz_support.h"
#include "ui/html_text.h"
#include "ui/text_decoding.h"

using namespace reelnest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::optional<std::string> content_type =
      input.ConsumeBool() ? std::optional(input.ConsumeRandomLengthString(64)) : std::nullopt;
  const std::string body = input.ConsumeRemainingBytesAsString();

  const std::string charset = ui::body_charset(content_type, body);
  const std::string text = ui::decode_to_utf8(body, charset);
  fuzz::require(app::is_valid_utf8(text), "decoded text is UTF-8");
  fuzz::require(app::is_valid_utf8(ui::html_text_content(text)), "the page's text is UTF-8");
  ui::html_text_content(body);
  return 0;
}
