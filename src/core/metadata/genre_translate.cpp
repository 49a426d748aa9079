/*
 * Scans the genre table in order and returns an owned copy, so the result does not depend on the
 * argument's lifetime.
 */
#include "core/metadata/genre_translate.h"

#include <algorithm>

namespace reelnest::metadata {

std::string translate_genre(std::string_view english_name) {
  const auto row = std::find_if(genre_translate.begin(), genre_translate.end(),
                                [&](const auto& entry) { return entry.first == english_name; });
  return std::string(row == genre_translate.end() ? english_name : row->second);
}

}  // namespace reelnest::metadata
