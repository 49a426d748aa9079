/*
 * Turns TMDB's JSON answers into the members of a title record and checks such records when they
 * come back from the cache. Small readers each take one fact from an answer and supply a default
 * of the right type when it is missing. The lookup calls the title, overview and poster functions
 * first and puts their results into TitleParts; assemble_title_info then adds the rest.
 * is_complete_title_info mirrors what assembling writes, so the two have to be changed together.
 * Nothing here keeps state or makes requests.
 */
#include "core/metadata/title_record.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/base/unicode_space.h"
#include "core/metadata/genre_translate.h"
#include "core/metadata/json_members.h"
#include "core/net/url_encoding.h"

namespace reelnest::metadata {
namespace {

// Backdrops stand in for posters only when a title has no poster at all.
constexpr std::size_t BACKDROP_POSTERS = 3;
constexpr std::size_t LISTED_ACTORS = 5;
// Members of a record that hold text, and members that hold TMDB's value (or "-").
constexpr std::string_view TEXT_FACTS[] = {"country", "language", "production_company", "director",
                                           "actors"};
// These are checked for presence only, as their value may be a number from TMDB or the text "-".
constexpr std::string_view TMDB_VALUES[] = {"budget", "revenue", "runtime", "vote_count"};

// Text made up of white space alone counts as blank, just like empty text.
bool is_blank(std::string_view text) {
  return base::strip_unicode_space(text).empty();
}

std::string join(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) {
      joined += ", ";
    }
    joined += part;
  }
  return joined;
}

// The first `count` characters of UTF-8 text.
std::string first_characters(const std::string& text, std::size_t count) {
  std::size_t end = 0;
  // Each round steps over one lead byte and then over its continuation bytes (10xxxxxx), so a
  // character is never cut in half. With count 4, "2008-01-20" gives "2008"; with count 1, a
  // two-byte letter gives both its bytes. Shorter text comes back whole.
  for (std::size_t seen = 0; end < text.size() && seen < count; ++seen) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
      ++end;
    }
  }
  return text.substr(0, end);
}

std::string text_or_missing(const std::optional<std::string>& text, std::string_view missing) {
  return text ? *text : std::string(missing);
}

// The names of a list of entries joined by ", " ("-" for an entry without one); "-" for none.
std::string joined_names(const store::Json& entries) {
  std::vector<std::string> names;
  for (const store::Json& entry : entries) {
    names.push_back(text_or_missing(text_member(entry, "name"), "-"));
  }
  return names.empty() ? "-" : join(names);
}

// TMDB's value unchanged, or "-" when it is missing.
store::Json value_or_dash(const store::Json& details, std::string_view name) {
  const store::Json& value = member(details, name);
  // Only null counts as missing; a budget of 0 stays 0.
  return value.is_null() ? store::Json("-") : value;
}

// Read from the English details, whose names are what translate_genre is given. An entry without a
// name is skipped, not replaced by "-" as in joined_names.
store::Json genres_of(const store::Json& details_en) {
  store::Json genres = store::Json::array();
  for (const store::Json& genre : list_member(details_en, "genres")) {
    if (const auto name = text_member(genre, "name")) {
      genres.push_back(translate_genre(*name));
    }
  }
  return genres;
}

// Films carry "release_date" and series "first_air_date". The result is empty text when both are
// missing, which is_complete_title_info accepts.
std::string release_year_of(const store::Json& details_en) {
  auto date = text_member(details_en, "release_date");
  if (!date) {
    date = text_member(details_en, "first_air_date");
  }
  return date ? first_characters(*date, 4) : std::string();
}

// Falls back to the number 0, not to "-", because a complete record must have a numeric rating.
store::Json rating_of(const store::Json& details_en) {
  const store::Json& rating = member(details_en, "vote_average");
  return rating.is_number() ? rating : store::Json(0);
}

// A title can have several directors: crew entries that have a name and the job "Director" are
// joined in TMDB's order, as in "A, B".
std::string directors_of(const store::Json& credits) {
  std::vector<std::string> names;
  for (const store::Json& person : list_member(credits, "crew")) {
    const auto name = text_member(person, "name");
    if (name && text_member(person, "job") == "Director") {
      names.push_back(*name);
    }
  }
  return names.empty() ? "-" : join(names);
}

std::string actors_of(const store::Json& credits) {
  std::vector<std::string> names;
  const store::Json& cast = list_member(credits, "cast");
  // The limit counts cast entries, not names: if one of the first five has no name, four actors
  // are listed and the sixth is not moved up.
  for (std::size_t i = 0; i < cast.size() && i < LISTED_ACTORS; ++i) {
    if (const auto name = text_member(cast[i], "name")) {
      names.push_back(*name);
    }
  }
  return names.empty() ? "-" : join(names);
}

// Zero is treated as not known, so that number_of_seasons_of goes on to the Persian details.
bool is_season_count(const store::Json& value) {
  return value.is_number_integer() && value.get<long long>() != 0;
}

// English 3 gives 3; English 0 with Persian 5 gives 5; null is the result when English has no
// usable count and Persian has no whole number. The range is not checked here but in
// assemble_title_info.
store::Json number_of_seasons_of(const store::Json& details_en, const store::Json& details_fa) {
  const store::Json& english = member(details_en, "number_of_seasons");
  if (is_season_count(english)) {
    return english;
  }
  const store::Json& persian = member(details_fa, "number_of_seasons");
  return persian.is_number_integer() ? persian : store::Json();
}

store::Json as_json_list(const std::vector<std::string>& texts) {
  store::Json list = store::Json::array();
  for (const std::string& text : texts) {
    list.push_back(text);
  }
  return list;
}

}  // namespace

// "name" is read only when "title" is missing; a title that is present but blank gives nothing.
std::optional<std::string> title_of(const store::Json& details) {
  auto title = text_member(details, "title");
  if (!title) {
    title = text_member(details, "name");
  }
  return title && !is_blank(*title) ? title : std::nullopt;
}

std::string english_title(const store::Json& details_en) {
  return text_or_missing(title_of(details_en), "Unknown");
}

std::optional<std::string> persian_title(const store::Json& details_fa) {
  return title_of(details_fa);
}

std::optional<std::string> overview_of(const store::Json& details) {
  auto overview = text_member(details, "overview");
  return overview && !is_blank(*overview) ? overview : std::nullopt;
}

std::vector<std::string> image_links(const store::Json& entries, std::string_view image_base) {
  std::string base(image_base);
  // The path added below begins with a slash, so the base gives the same links with or without
  // slashes at its end.
  while (!base.empty() && base.back() == '/') {
    base.pop_back();
  }
  std::vector<std::string> links;
  for (const store::Json& entry : entries) {
    if (const auto file_path = text_member(entry, "file_path")) {
      links.push_back(base + "/t/p/w500" + *file_path);
    }
  }
  return links;
}

// Persian [a, b] and English [b, c] give [a, b, c]. A null persian_images, left by a failed
// request, simply adds no links.
std::vector<std::string> poster_links(const store::Json& persian_images, const store::Json& images,
                                      std::string_view image_base) {
  std::vector<std::string> links = image_links(list_member(persian_images, "posters"), image_base);
  const std::size_t persian_count = links.size();
  for (std::string& link : image_links(list_member(images, "posters"), image_base)) {
    // Computed anew in each round, because push_back may reallocate the vector and invalidate its
    // iterators. The first persian_count links stay the Persian ones, as new links go to the end.
    const auto persian_end = links.begin() + static_cast<std::ptrdiff_t>(persian_count);
    if (std::find(links.begin(), persian_end, link) == persian_end) {
      links.push_back(std::move(link));
    }
  }
  if (links.empty()) {
    links = image_links(list_member(images, "backdrops"), image_base);
    // The minimum matters: resizing to three outright would pad a shorter list with empty links.
    links.resize(std::min(links.size(), BACKDROP_POSTERS));
  }
  return links;
}

std::vector<std::string> trailer_links(const store::Json& videos) {
  std::vector<std::string> links;
  for (const store::Json& video : list_member(videos, "results")) {
    const auto key = text_member(video, "key");
    if (key && text_member(video, "site") == "YouTube") {
      // The key is encoded: the link is written into shortcut files and posts as it stands.
      links.push_back(std::string(YOUTUBE_WATCH_URL) + net::percent_encode(*key));
    }
  }
  return links;
}

// The order of the assignments is the member order TitleInfo describes. Descriptive facts come
// from the English details; the Persian ones serve here only as the fallback for the season count.
// Title, overview and posters are taken from `parts` as already resolved.
TitleInfo assemble_title_info(const TitleParts& parts) {
  const store::Json& en = parts.details_en;
  const bool credits_given = parts.credits.is_object() && !parts.credits.empty();
  TitleInfo record = store::Json::object();
  record["title_en"] = english_title(en);
  record["title_fa"] = parts.title_fa;
  record["genres"] = genres_of(en);
  record["poster_urls"] = as_json_list(parts.poster_urls);
  record["trailer_urls"] = as_json_list(trailer_links(parts.videos));
  record["release_year"] = release_year_of(en);
  record["rating"] = rating_of(en);
  record["overview"] = parts.overview;
  record["country"] = joined_names(list_member(en, "production_countries"));
  record["language"] = text_or_missing(text_member(en, "original_language"), "-");
  record["budget"] = value_or_dash(en, "budget");
  record["revenue"] = value_or_dash(en, "revenue");
  record["runtime"] = value_or_dash(en, "runtime");
  record["production_company"] = joined_names(list_member(en, "production_companies"));
  record["vote_count"] = value_or_dash(en, "vote_count");
  record["director"] = credits_given ? directors_of(parts.credits) : "-";
  record["actors"] = credits_given ? actors_of(parts.credits) : "-";
  // Films get no such member at all. For a series it is written even when null, since
  // is_complete_title_info demands its presence. A count of 200 passes, while 201 or -1 throws and
  // no record is made.
  if (parts.media_type == "tv") {
    record["number_of_seasons"] = number_of_seasons_of(en, parts.details_fa);
    if (!is_believable_season_count(record["number_of_seasons"])) {
      throw std::runtime_error("TMDB's details give " + record["number_of_seasons"].dump() +
                               " seasons; no series has more than " + std::to_string(MAX_SEASONS));
    }
  }
  record["media_type"] = parts.media_type;
  record["credits_data"] = parts.credits;
  return record;
}

// Null, 0 and 200 are accepted; 201, -1, the text "3" and the fraction 3.5 are not.
bool is_believable_season_count(const store::Json& value) {
  if (value.is_null()) {
    return true;
  }
  // Unsigned values are compared in their own type, so a huge one is not first squeezed into a
  // signed number.
  if (value.is_number_unsigned()) {
    return value.get<unsigned long long>() <= static_cast<unsigned long long>(MAX_SEASONS);
  }
  return value.is_number_integer() && value.get<long long>() >= 0 &&
         value.get<long long>() <= MAX_SEASONS;
}

// A record that fails here is fetched anew by look_up_title. A member added to assemble_title_info
// should be required here too, or cached records without it will still be taken as complete.
bool is_complete_title_info(const TitleInfo& record) {
  if (!record.is_object()) {
    return false;
  }
  const auto non_blank = [&](std::string_view name) {
    const auto text = text_member(record, name);
    return text && !is_blank(*text);
  };
  // Unlike non_blank this accepts empty text, which release_year may legitimately be.
  const auto is_text = [&](std::string_view name) { return member(record, name).is_string(); };
  const auto is_list = [&](std::string_view name) { return member(record, name).is_array(); };
  // Asks for the key itself, because a member that is there may hold null, such as an unknown
  // number_of_seasons.
  const auto present = [&](std::string_view name) { return record.contains(std::string(name)); };
  const auto media_type = text_member(record, "media_type");
  return non_blank("title_en") && non_blank("title_fa") && non_blank("overview") &&
         is_list("genres") && is_list("poster_urls") && is_list("trailer_urls") &&
         is_text("release_year") && member(record, "rating").is_number() &&
         std::ranges::all_of(TEXT_FACTS, is_text) && std::ranges::all_of(TMDB_VALUES, present) &&
         (media_type == "movie" ||
          (media_type == "tv" && present("number_of_seasons") &&
           is_believable_season_count(member(record, "number_of_seasons")))) &&
         present("credits_data");
}

}  // namespace reelnest::metadata
