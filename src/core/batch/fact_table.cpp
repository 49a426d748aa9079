/*
 * Turns a title record into the labelled fact table. Plain members are copied by
 * member_or_no_fact(), while the genre list is first joined to one text by genre_fact().
 */
#include "core/batch/fact_table.h"

#include "core/batch/genre_names.h"
#include "core/store/plain_text.h"

namespace reelnest::batch {
namespace {

store::Json member_or_no_fact(const store::Json& title_info, std::string_view key) {
  const store::Json* value = store::find_member(title_info, key);
  // The fallback depends on the pointer alone: a member that is found is copied with its JSON
  // type, even if its text is empty.
  return value ? *value : store::Json(base::NO_FACT);
}

store::Json genre_fact(const store::Json& title_info) {
  const store::Json* genres = store::find_member(title_info, "genres");
  const std::string joined = genres ? join_genre_names(*genres) : std::string();
  // Unlike the plain members, an empty result counts as no fact here, which covers a missing list,
  // an empty one and a value that is not a list.
  return joined.empty() ? store::Json(base::NO_FACT) : store::Json(joined);
}

}  // namespace

store::Json make_info_dict(const store::Json& title_info) {
  store::Json info_dict = store::Json::object();
  const auto take = [&](std::string_view label, std::string_view member) {
    info_dict[std::string(label)] = member_or_no_fact(title_info, member);
  };
  // The object keeps insertion order, so moving one of these calls moves the fact in the table.
  take(base::INFO_TITLE, "title_fa");
  take(base::INFO_RATING, "rating");
  take(base::INFO_VOTE_COUNT, "vote_count");
  info_dict[std::string(base::INFO_GENRE)] = genre_fact(title_info);
  take(base::INFO_LANGUAGE, "language");
  take(base::INFO_COUNTRY, "country");
  take(base::INFO_YEAR, "release_year");
  take(base::INFO_BUDGET, "budget");
  take(base::INFO_REVENUE, "revenue");
  take(base::INFO_DIRECTOR, "director");
  take(base::INFO_ACTORS, "actors");
  take(base::INFO_COMPANY, "production_company");
  take(base::INFO_RUNTIME, "runtime");
  for (const std::string_view label :
       {base::INFO_AGE_RATING, base::INFO_WORLD_SALES, base::INFO_WEEKLY_SALES}) {
    info_dict[std::string(label)] = base::NO_FACT;
  }
  return info_dict;
}

}  // namespace reelnest::batch
