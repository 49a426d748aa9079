/*
 * Joins a title record's genre list into one line of text, in list order.
 */
#include "core/batch/genre_names.h"

#include "core/store/plain_text.h"

namespace reelnest::batch {

std::string join_genre_names(const store::Json& genres) {
  std::string joined;
  if (!genres.is_array()) {
    return joined;
  }
  // Tracked apart from `joined`, which can still be empty after a first genre without text.
  bool first = true;
  for (const store::Json& genre : genres) {
    if (!first) {
      joined += ", ";
    }
    first = false;
    joined += store::text_of(genre);
  }
  return joined;
}

}  // namespace reelnest::batch
