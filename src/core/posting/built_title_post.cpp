/*
 * Rebuilds the post of an already built title. It looks the facts up again by the folder's code,
 * turns them into the same kind of record the batch code makes, attaches the folder's first poster
 * and formats the text from that record. The record has to be complete before the last step,
 * because both the post and its text are made from it.
 */
#include "core/posting/built_title_post.h"

#include <stdexcept>

#include "core/base/utf8_path.h"
#include "core/batch/fact_table.h"
#include "core/batch/last_title_record.h"
#include "core/batch/title_posters.h"
#include "core/sharing/social_post.h"

namespace reelnest::posting {

telegram::TitlePost built_title_post(const base::Context& context, const base::Settings& settings,
                                     const sharing::ChannelLinks& links,
                                     const BuiltTitleFolder& title,
                                     const metadata::LookupLimits& limits,
                                     std::optional<std::size_t> path_limit) {
  const metadata::LookupResult info =
      metadata::look_up_title(context, settings, title.imdb_code, std::nullopt, limits);
  if (!info) {
    throw std::runtime_error("TMDB عنوانی با کد " + title.imdb_code +
                             " نمی‌شناسد؛ متن پست ساخته نشد.");
  }
  // The mode comes from the folder's marker, not from the lookup; the formatted text takes its
  // dubbed or subtitled line and hashtag from it.
  store::Json last_movie_info =
      batch::make_last_movie_info(*info, batch::make_info_dict(*info), title.mode);
  // The English title is one input of the poster's file name. A missing or non-text title becomes
  // the empty string, so the name is still computed instead of the JSON conversion throwing.
  const auto title_en = info->find("title_en");
  const std::string english =
      title_en != info->end() && title_en->is_string() ? title_en->get<std::string>() : "";
  // The first poster's name as the build gave it; title_post_of takes the files that are there.
  batch::attach_first_poster(last_movie_info,
                             title.folder / base::path_from_utf8(batch::poster_file_name(
                                                title.folder, english, 1, path_limit)),
                             title.folder);
  return telegram::title_post_of(last_movie_info, title.imdb_code,
                                 sharing::format_last_movie_for_social(last_movie_info, links));
}

}  // namespace reelnest::posting
