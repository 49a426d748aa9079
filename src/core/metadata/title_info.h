#pragma once

#include <memory>
#include <string_view>

#include "core/store/json_text.h"

namespace reelnest::metadata {

// The record of one title, a JSON object with these members in this order: title_en, title_fa,
// genres, poster_urls, trailer_urls, release_year, rating, overview, country, language, budget,
// revenue, runtime, production_company, vote_count, director, actors, number_of_seasons (series
// only), media_type ("movie" or "tv"), credits_data (TMDB's credits as received).
using TitleInfo = store::Json;

// What a lookup gives: the record, shared read-only with every later caller, or null when TMDB
// knows no film or series under the code.
using LookupResult = std::shared_ptr<const TitleInfo>;

// A trailer link is this page address followed by the video's key.
inline constexpr std::string_view YOUTUBE_WATCH_URL = "https://www.youtube.com/watch?v=";

inline constexpr std::string_view NO_OVERVIEW_TEXT = "خلاصه داستان در دسترس نیست.";

}  // namespace reelnest::metadata
