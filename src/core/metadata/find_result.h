#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/store/json_text.h"

// TMDB's find result for an IMDb code, and the title it names.
namespace reelnest::metadata {

// The film or series a find result names.
struct FindMatch {
  std::string media_type;  // "movie" or "tv"
  std::string movie_id;    // TMDB's id, digits only
};

// A TMDB id: a whole number that is not negative, or its digits as text.
bool is_tmdb_id(const store::Json& id);

// The first film of the find result, else its first series; nothing when it lists neither
// (lists of another type count as empty). Throws std::runtime_error when that entry has no
// TMDB id.
std::optional<FindMatch> find_match(const store::Json& find_result);

// "/3/{media_type}/{movie_id}{tail}", the path of the title's answers.
std::string title_path(const FindMatch& match, std::string_view tail = {});

}  // namespace reelnest::metadata
