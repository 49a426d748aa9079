/*
 * Finds a title's code inside free text such as a link.
 */
#include "core/batch/imdb_code.h"

namespace reelnest::batch {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::string> extract_imdb_id_from_url(std::string_view url) {
  // Resumes one character on, not two, so overlapping pairs are tried: "ttt12" fails at 0 and
  // gives "tt12" at 1.
  for (std::size_t at = url.find("tt"); at != std::string_view::npos; at = url.find("tt", at + 1)) {
    std::size_t end = at + 2;
    while (end < url.size() && is_digit(url[end])) {
      ++end;
    }
    if (end > at + 2) {
      return std::string(url.substr(at, end - at));
    }
  }
  return std::nullopt;
}

}  // namespace reelnest::batch
