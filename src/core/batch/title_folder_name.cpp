/*
 * Composes folder names from a title record and shortens them to a given room. A composer function
 * joins the titles with the fixed facts and sanitises the result; base::fit_name gets it together
 * with the titles it may shorten. When that yields nothing, title_folder_name and
 * season_folder_name fall back to a hard cut, so they still return a name, while
 * fit_title_folder_name passes the empty result on.
 */
#include "core/batch/title_folder_name.h"

#include "core/base/file_name.h"
#include "core/base/rating_text.h"
#include "core/batch/dubsub_label.h"
#include "core/batch/genre_names.h"
#include "core/store/plain_text.h"

namespace reelnest::batch {
namespace {

std::string member_text(const store::Json& record, std::string_view key) {
  const store::Json* value = store::find_member(record, key);
  return value ? store::text_of(*value) : std::string();
}

// A record without a rating has the rating 0.
std::string rating_text(const store::Json& record) {
  const store::Json* rating = store::find_member(record, "rating");
  if (rating == nullptr || rating->is_null()) {
    return base::format_rating(0.0);
  }
  return rating->is_number() ? base::format_rating(rating->get<double>()) : store::text_of(*rating);
}

// The facts after the two titles, whole in every name.
std::string facts_after_titles(const store::Json& title_info, std::string_view dubsub_mode) {
  // Missing members leave their marks in place: without year and genres the text begins " () ⭐"
  // and holds "[]".
  const store::Json* genres = store::find_member(title_info, "genres");
  return " (" + member_text(title_info, "release_year") + ") ⭐" + rating_text(title_info) + " - [" +
         (genres ? join_genre_names(*genres) : std::string()) + "] - " +
         get_dubsub_human(dubsub_mode);
}

// The facts are moved into the closure, so the composer stays usable after this call returns.
base::NameComposer title_folder_composer(std::string facts) {
  return [facts = std::move(facts)](const std::vector<std::string>& titles) {
    return base::sanitize_filename(titles[0] + " - " + titles[1] + facts);
  };
}

}  // namespace

std::optional<std::string> fit_title_folder_name(const store::Json& title_info,
                                                 std::string_view dubsub_mode,
                                                 base::NameRoom room) {
  return base::fit_name({member_text(title_info, "title_en"), member_text(title_info, "title_fa")},
                        title_folder_composer(facts_after_titles(title_info, dubsub_mode)), room);
}

std::string title_folder_name(const store::Json& title_info, std::string_view dubsub_mode) {
  const base::NameRoom room = base::NameRoom{}.less(UNIQUE_SUFFIX_ROOM);
  if (auto name = fit_title_folder_name(title_info, dubsub_mode, room)) {
    return std::move(*name);
  }
  // An ellipsis stands for each title. The cut comes after composing and may leave a new ending,
  // hence the second sanitising.
  const base::NameComposer compose =
      title_folder_composer(facts_after_titles(title_info, dubsub_mode));
  return base::sanitize_filename(base::cut_to_room(compose({"…", "…"}), room));
}

std::string season_folder_name(std::string_view title_en, std::string_view dubsub_mode, int season,
                               base::NameRoom room) {
  // Season 7 becomes "07" and 100 stays "100"; a negative number is not padded.
  std::string number = std::to_string(season);
  if (season >= 0 && number.size() < 2) {
    number.insert(0, 1, '0');
  }
  const std::string rest = " " + std::string(season_dubsub_label(dubsub_mode)) + " S" + number;
  const auto compose = [&rest](const std::vector<std::string>& title) {
    return base::sanitize_filename(title[0] + rest);
  };
  if (auto name = base::fit_name({std::string(title_en)}, compose, room)) {
    return std::move(*name);
  }
  return base::sanitize_filename(base::cut_to_room(compose({""}), room));
}

}  // namespace reelnest::batch
