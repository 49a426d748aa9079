#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/metadata/title_info.h"
#include "core/store/json_text.h"

// The pieces of a TitleInfo record, read from TMDB's answers. Members of unexpected types count
// as missing and take their defaults.
namespace reelnest::metadata {

// What the record is built from.
struct TitleParts {
  std::string media_type;  // "movie" or "tv"
  store::Json details_fa;
  store::Json details_en;
  store::Json credits;
  store::Json videos;
  std::vector<std::string> poster_urls;
  std::string overview;
  std::string title_fa;  // already resolved (the English title when TMDB has no Persian one)
};

// A details answer's "title" (a film's), else its "name" (a series'); nothing when that is
// missing or blank.
std::optional<std::string> title_of(const store::Json& details);
// title_of, else "Unknown".
std::string english_title(const store::Json& details_en);
// title_of the Persian details.
std::optional<std::string> persian_title(const store::Json& details_fa);
// The "overview" unless it is missing or blank.
std::optional<std::string> overview_of(const store::Json& details);

// "{image base}/t/p/w500{file_path}" for every entry of the list that has a file path.
std::vector<std::string> image_links(const store::Json& entries, std::string_view image_base);
// Persian posters first, then the English ones not already listed; without any, up to three
// backdrops of `images`.
std::vector<std::string> poster_links(const store::Json& persian_images, const store::Json& images,
                                      std::string_view image_base);
// The YouTube watch page of every YouTube video, in TMDB's order.
std::vector<std::string> trailer_links(const store::Json& videos);

// TMDB's longest-running series have well under a hundred seasons: a count past this is a wrong
// answer, which would make one season folder per count.
inline constexpr long long MAX_SEASONS = 200;

// Whether `value` is no season count (null) or a whole number within 0..MAX_SEASONS.
bool is_believable_season_count(const store::Json& value);

// Throws std::runtime_error when the details give a season count past MAX_SEASONS or below 0.
TitleInfo assemble_title_info(const TitleParts& parts);

// Whether a record holds every member a lookup writes, of the type it writes: titles and summary
// that are not blank, the lists, the text and TMDB's values, a media type of "movie" or "tv"
// (with number_of_seasons for "tv") and the credits. A cached record that is not is no record.
bool is_complete_title_info(const TitleInfo& record);

}  // namespace reelnest::metadata
