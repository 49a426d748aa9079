/*
 * Picks the title out of a TMDB find result and builds request paths for it. Ids may arrive as
 * numbers or as text; both end up as digit strings, which is what the path is joined from.
 */
#include "core/metadata/find_result.h"

#include <cstdint>
#include <stdexcept>

#include "core/metadata/json_members.h"

namespace reelnest::metadata {
namespace {

std::string id_text(const store::Json& id) {
  if (!is_tmdb_id(id)) {
    throw std::runtime_error("the find result's entry has no TMDB id: " + id.dump());
  }
  if (id.is_string()) {
    return id.get<std::string>();
  }
  // An id past the largest signed number read as one would turn negative.
  return id.is_number_unsigned() ? std::to_string(id.get<std::uint64_t>())
                                 : std::to_string(id.get<long long>());
}

}  // namespace

bool is_tmdb_id(const store::Json& id) {
  // Text is kept digit for digit, so "007" passes with its zeros, while "", "-5" and the
  // fractional number 12.0 are refused.
  return id.is_number_unsigned() || (id.is_number_integer() && id.get<long long>() >= 0) ||
         (id.is_string() && !id.get<std::string>().empty() &&
          id.get<std::string>().find_first_not_of("0123456789") == std::string::npos);
}

std::optional<FindMatch> find_match(const store::Json& find_result) {
  const store::Json& movies = list_member(find_result, "movie_results");
  if (!movies.empty()) {
    // A first film without a usable id throws here; neither later films nor the series are tried
    // in its place.
    return FindMatch{"movie", id_text(member(movies[0], "id"))};
  }
  const store::Json& series = list_member(find_result, "tv_results");
  if (!series.empty()) {
    return FindMatch{"tv", id_text(member(series[0], "id"))};
  }
  return std::nullopt;
}

std::string title_path(const FindMatch& match, std::string_view tail) {
  return "/3/" + match.media_type + "/" + match.movie_id + std::string(tail);
}

}  // namespace reelnest::metadata
