#pragma once

#include <filesystem>
#include <string_view>

#include "core/store/json_text.h"

// `last_movie_info`: the record of the last title a batch run built, read by the share window
// and the post text. Members, in this order:
//   "info_dict"          the title's fact table
//   "summary"            the record's "overview" (null when it has none)
//   "credits_data"       the record's "credits_data" as TMDB sent it (null when it has none)
//   "media_type"         "movie" or "tv"; "movie" when the record has none
//   "mode"               "dub" or "sub", the kind of this build
//   "number_of_seasons"  the series' season count; null for films
//   "title_en"           the English title; "" when the record has none
// and, once the title's first poster is saved, "poster_path" and "poster_folder".
namespace reelnest::batch {

// A new record for `title_info`; it replaces the previous title's record as a whole.
store::Json make_last_movie_info(const store::Json& title_info, const store::Json& info_dict,
                                 std::string_view mode);

// Adds the first saved poster and the title folder holding it.
void attach_first_poster(store::Json& last_movie_info, const std::filesystem::path& poster_path,
                         const std::filesystem::path& poster_folder);

}  // namespace reelnest::batch
