// The post text from a stored record of the last title, whatever that record holds.
#include "core/base/utf8_text.h"
#include "core/sharing/social_post.h"
#include "core/store/json_text.h"
#include "fuzz_support.h"

using namespace reelnest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  store::Json record;
  try {
    record = store::parse_json(fuzz::text_of(data, size));
  } catch (const store::Json::exception&) {
    // Text that is not JSON ends here. Valid JSON of another shape, such as an array or a number,
    // goes on to the formatter.
    return 0;
  }
  const sharing::ChannelLinks links{"https://t.me/channel", "https://chat.whatsapp.com/x", true,
                                    false};
  const std::string post = sharing::format_last_movie_for_social(record, links, "✅ آماده");
  fuzz::require(base::is_valid_utf8(post), "the post text is UTF-8");
  const store::Json no_record;
  const auto member = [&](const char* key) {
    // Both checks come before the lookup: operator[] with a key throws on an array and would
    // insert a null for an absent key. A missing member is passed on as JSON null.
    return record.is_object() && record.contains(key) ? record[key] : no_record;
  };
  sharing::format_movie_info_for_social(member("info_dict"), member("summary"),
                                        member("credits_data"), "tv", "", std::nullopt, links);
  return 0;
}
