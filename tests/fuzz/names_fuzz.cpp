// Names taken from the user and from servers: the IMDb code of a link, sanitising, and the
// unique folder path a title gets.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <filesystem>

#include "core/base/file_name.h"
#include "core/batch/imdb_code.h"
#include "core/batch/unique_folder_path.h"
#include "fuzz_support.h"

using namespace reelnest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  if (const auto code = batch::extract_imdb_id_from_url(text)) {
    // The size is checked first: "tt" alone would pass the digit test, since all_of holds for an
    // empty range. The last condition asks that the code stands in the link as written.
    fuzz::require(code->size() > 2 && code->starts_with("tt") &&
                      std::all_of(code->begin() + 2, code->end(),
                                  [](char c) { return c >= '0' && c <= '9'; }) &&
                      text.find(*code) != std::string_view::npos,
                  "an IMDb code is tt and digits taken from the link");
  }
  const std::string clean = base::sanitize_filename(text);
  // The length 10 is given because the set ends in a zero byte; without it the view would stop
  // there and a zero byte would go unchecked.
  fuzz::require(clean.find_first_of(std::string_view("<>:\"/\\|?*\0", 10)) == std::string::npos,
                "a sanitised name has no forbidden character");
  // Where char is signed, the bytes of Persian letters are negative; without the cast they would
  // count as below 0x20.
  fuzz::require(std::none_of(clean.begin(), clean.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                "a sanitised name has no control character");

  // A folder with a few titles in it already.
  static const std::filesystem::path parent = [] {
    // Made once and kept for all later inputs, so names such as "Film" meet a folder that is
    // already taken.
    const std::filesystem::path folder = fuzz::fuzz_app().root() / "titles";
    for (const char* name : {"Film", "Film (2)", "فیلم", "a b"}) {
      std::filesystem::create_directories(folder / name);
    }
    return folder;
  }();
  const std::filesystem::path place = batch::get_unique_folder_path(parent, text);
  // A text such as "../x" must not lead out of the folder or into a deeper one.
  fuzz::require(place.parent_path() == parent, "a title folder lies directly in its folder");
  fuzz::require(!place.filename().empty() && place.filename() != "." && place.filename() != "..",
                "a title folder has a name of its own");
  return 0;
}
