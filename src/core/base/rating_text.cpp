#include "core/base/rating_text.h"

#include <charconv>

namespace reelnest::base {

std::string format_rating(double rating) {
  // Large enough for the 309 integer digits of the largest double.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, rating, std::chars_format::fixed, 1);
  return std::string(buffer, result.ptr);
}

}  // namespace reelnest::base
