/*
 * Keeps header fields in a flat list and scans it from the front, so lookup cost grows with the
 * number of fields.
 */
#include "core/net/http_headers.h"

#include <algorithm>

#include "core/net/ascii_text.h"

namespace reelnest::net {

void HttpHeaders::add(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> HttpHeaders::find(std::string_view name) const {
  const auto field = std::find_if(fields_.begin(), fields_.end(), [&](const auto& entry) {
    return equals_ignoring_case(entry.first, name);
  });
  return field == fields_.end() ? std::nullopt : std::optional<std::string>(field->second);
}

// An absent field and one with an empty value look the same here; contains() tells them apart.
std::string HttpHeaders::value(std::string_view name) const {
  return find(name).value_or(std::string());
}

}  // namespace reelnest::net
