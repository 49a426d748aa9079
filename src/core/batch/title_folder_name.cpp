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

}  // namespace

std::string title_folder_name(const store::Json& title_info, std::string_view dubsub_mode) {
  const store::Json* genres = store::find_member(title_info, "genres");
  return base::sanitize_filename(
      member_text(title_info, "title_en") + " - " + member_text(title_info, "title_fa") + " (" +
      member_text(title_info, "release_year") + ") ⭐" + rating_text(title_info) + " - [" +
      (genres ? join_genre_names(*genres) : std::string()) + "] - " +
      get_dubsub_human(dubsub_mode));
}

std::string season_folder_name(std::string_view title_en, std::string_view dubsub_mode,
                               int season) {
  std::string number = std::to_string(season);
  if (season >= 0 && number.size() < 2) {
    number.insert(0, 1, '0');
  }
  return base::sanitize_filename(std::string(title_en) + " " + season_dubsub_label(dubsub_mode) +
                                 " S" + number);
}

}  // namespace reelnest::batch
