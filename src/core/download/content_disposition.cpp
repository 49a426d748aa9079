/*
 * Two searches over one header value, the extended form first and the plain one only when that
 * finds nothing; the views they yield point into the caller's header, and a string of its own is
 * built only at the return.
 */
#include "core/download/content_disposition.h"

#include "core/base/utf8_text.h"
#include "core/download/percent_decoding.h"

namespace reelnest::download {
namespace {

constexpr std::string_view EXTENDED_FORM = "filename*=UTF-8''";
constexpr std::string_view PLAIN_FORM = "filename=";

// The first non-empty run of bytes outside `stops` that follows `marker` (and an optional
// opening quote, when `quoted` is true).
std::optional<std::string_view> first_value_after(std::string_view header, std::string_view marker,
                                                  std::string_view stops, bool quoted) {
  for (std::size_t at = header.find(marker); at != std::string_view::npos;
       at = header.find(marker, at + 1)) {
    // An occurrence with nothing after it is passed over: in "filename=; filename=a.jpg" the first
    // value is empty, so the search resumes one byte further on and yields "a.jpg".
    std::string_view rest = header.substr(at + marker.size());
    if (quoted && rest.starts_with('"')) {
      rest.remove_prefix(1);
    }
    // Without a stop byte find_first_of gives npos, and substr then takes the rest of the header.
    const std::string_view value = rest.substr(0, rest.find_first_of(stops));
    if (!value.empty()) {
      return value;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> content_disposition_file_name(std::string_view header) {
  if (const auto value = first_value_after(header, EXTENDED_FORM, ";", false)) {
    return percent_decode(*value);
  }
  if (const auto value = first_value_after(header, PLAIN_FORM, "\";", true)) {
    return base::replace_invalid_utf8(*value);
  }
  return std::nullopt;
}

}  // namespace reelnest::download
