#include "batch/fact_table.h"

#include "batch/genre_names.h"
#include "batch/plain_text.h"

namespace reelnest::batch {
namespace {

store::Json member_or_no_fact(const store::Json& title_info, std::string_view key) {
  const store::Json* value = find_member(title_info, key);
  return value ? *value : store::Json(NO_FACT);
}

store::Json genre_fact(const store::Json& title_info) {
  const store::Json* genres = find_member(title_info, "genres");
  const std::string joined = genres ? join_genre_names(*genres) : std::string();
  return joined.empty() ? store::Json(NO_FACT) : store::Json(joined);
}

}  // namespace

store::Json make_info_dict(const store::Json& title_info) {
  store::Json info_dict = store::Json::object();
  const auto take = [&](std::string_view label, std::string_view member) {
    info_dict[std::string(label)] = member_or_no_fact(title_info, member);
  };
  take(INFO_TITLE, "title_fa");
  take(INFO_RATING, "rating");
  take(INFO_VOTE_COUNT, "vote_count");
  info_dict[std::string(INFO_GENRE)] = genre_fact(title_info);
  take(INFO_LANGUAGE, "language");
  take(INFO_COUNTRY, "country");
  take(INFO_YEAR, "release_year");
  take(INFO_BUDGET, "budget");
  take(INFO_REVENUE, "revenue");
  take(INFO_DIRECTOR, "director");
  take(INFO_ACTORS, "actors");
  take(INFO_COMPANY, "production_company");
  take(INFO_RUNTIME, "runtime");
  for (const std::string_view label : {INFO_AGE_RATING, INFO_WORLD_SALES, INFO_WEEKLY_SALES}) {
    info_dict[std::string(label)] = NO_FACT;
  }
  return info_dict;
}

}  // namespace reelnest::batch
