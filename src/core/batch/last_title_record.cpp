/*
 * Builds the record of the last title from its fact table, its title record and the mode of the
 * build. make_last_movie_info() comes first, and attach_first_poster() then extends that same
 * object.
 */
#include "core/batch/last_title_record.h"

#include "core/base/utf8_path.h"
#include "core/store/plain_text.h"

namespace reelnest::batch {
namespace {

store::Json member_or(const store::Json& record, std::string_view key, store::Json fallback) {
  const store::Json* value = store::find_member(record, key);
  // The fallback stands in only for an absent member; a member that is found is copied whatever
  // its type.
  return value ? *value : std::move(fallback);
}

}  // namespace

store::Json make_last_movie_info(const store::Json& title_info, const store::Json& info_dict,
                                 std::string_view mode) {
  store::Json record = store::Json::object();
  record["info_dict"] = info_dict;
  record["summary"] = member_or(title_info, "overview", nullptr);
  record["credits_data"] = member_or(title_info, "credits_data", nullptr);
  record["media_type"] = member_or(title_info, "media_type", "movie");
  // Taken from the argument and not from the title record, since the mode belongs to this build.
  record["mode"] = mode;
  record["number_of_seasons"] = member_or(title_info, "number_of_seasons", nullptr);
  record["title_en"] = member_or(title_info, "title_en", "");
  return record;
}

void attach_first_poster(store::Json& last_movie_info, const std::filesystem::path& poster_path,
                         const std::filesystem::path& poster_folder) {
  // Assigned by name, so a second call replaces both paths instead of adding more.
  last_movie_info["poster_path"] = base::utf8_of(poster_path);
  last_movie_info["poster_folder"] = base::utf8_of(poster_folder);
}

}  // namespace reelnest::batch
