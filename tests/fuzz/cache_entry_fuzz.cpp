// Cache entries as the metadata cache reads them back, and the time stamps inside them.
#include "core/base/local_time.h"
#include "core/metadata/metadata_cache.h"
#include "fuzz_support.h"

using namespace reelnest;

// Feeds the same input to the time stamp parser and, as a file's content, to the cache reader.
// Time stamps are checked by a round trip of the written form, so the input's own spelling need
// not survive.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  if (const auto time = base::parse_iso_date_time(text)) {
    const std::string written = base::format_iso_date_time(*time);
    const auto again = base::parse_iso_date_time(written);
    fuzz::require(again && base::format_iso_date_time(*again) == written,
                  "a time stamp written reads back the same");
  }

  const base::Context& context = fuzz::fuzz_app().context();
  // A static initialiser runs once per process, so later inputs skip the setup.
  static const bool cache_ready = (metadata::setup_cache(context), true);
  (void)cache_ready;
  test::write_text(metadata::get_cache_path(context, "entry"), std::string(text));
  metadata::get_from_cache(context, "entry");
  return 0;
}
