// TMDB's answers on their way to everything made of them: the title record, the folder name,
// the fact table and the post text. One document stands for every answer of a lookup; each
// reader takes the members it knows.
#include "core/base/file_name.h"
#include "core/base/utf8_text.h"
#include "core/batch/fact_table.h"
#include "core/batch/last_title_record.h"
#include "core/batch/title_folder_name.h"
#include "core/metadata/title_record.h"
#include "core/sharing/social_post.h"
#include "core/store/json_text.h"
#include "fuzz_support.h"

using namespace reelnest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const bool series = (data[0] & 1) != 0;
  store::Json answer;
  try {
    answer = store::parse_json(fuzz::text_of(data + 1, size - 1));
  } catch (const store::Json::exception&) {
    return 0;
  }
  const std::string_view image_base = "https://image.tmdb.example";
  metadata::TitleParts parts;
  parts.media_type = series ? "tv" : "movie";
  parts.details_fa = answer;
  parts.details_en = answer;
  parts.credits = answer;
  parts.videos = answer;
  parts.poster_urls = metadata::poster_links(answer, answer, image_base);
  parts.overview = metadata::overview_of(answer).value_or("");
  parts.title_fa = metadata::persian_title(answer).value_or(metadata::english_title(answer));
  metadata::trailer_links(answer);

  const metadata::TitleInfo record = metadata::assemble_title_info(parts);
  for (const std::string_view mode : {"dub", "sub"}) {
    const std::string folder = batch::title_folder_name(record, mode);
    fuzz::require(base::sanitize_filename(folder) == folder, "a folder name is sanitised");
  }
  const store::Json facts = batch::make_info_dict(record);
  const store::Json last = batch::make_last_movie_info(record, facts, "dub");
  const sharing::ChannelLinks links{"https://t.me/channel", "https://chat.whatsapp.com/x", true,
                                    true};
  const std::string post = sharing::format_last_movie_for_social(last, links);
  fuzz::require(base::is_valid_utf8(post), "the post text is UTF-8");
  store::to_json_text(record, store::JsonLayout::one_line);
  return 0;
}
