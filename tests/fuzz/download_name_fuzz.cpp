// The name a direct download is saved under, from its link and its Content-Disposition header.
#include <fuzzer/FuzzedDataProvider.h>

#include "core/base/file_name.h"
#include "core/base/utf8_text.h"
#include "core/download/content_disposition.h"
#include "core/download/download_file_name.h"
#include "core/download/percent_decoding.h"
#include "fuzz_support.h"

using namespace reelnest;

// Splits the input into a link and a header, checks the decoding of each alone, then checks the
// file name guessed from both. Whatever the input, that name must be usable as it stands: 1 to 255
// bytes of UTF-8 and no folder reference.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string url = input.ConsumeRandomLengthString();
  const std::string header = input.ConsumeRemainingBytesAsString();

  fuzz::require(base::is_valid_utf8(download::percent_decode(url)), "decoded text is UTF-8");
  if (const auto name = download::content_disposition_file_name(header)) {
    // The header may yield no name at all, but a name it does yield must not be empty.
    fuzz::require(!name->empty() && base::is_valid_utf8(*name), "a header's name is UTF-8");
  }
  net::Response response;
  response.headers.add("Content-Disposition", header);
  const std::string name =
      download::_guess_filename_from_url(fuzz::fuzz_app().context(), url, &response);
  fuzz::require(!name.empty() && name.size() <= 255, "a file name of 1 to 255 bytes");
  fuzz::require(name != "." && name != "..", "a name that is not a folder");
  fuzz::require(base::is_valid_utf8(name), "a UTF-8 file name");
  // Sanitising the result again must change nothing.
  fuzz::require(base::sanitize_filename(name) == name, "a sanitised file name");
  return 0;
}
