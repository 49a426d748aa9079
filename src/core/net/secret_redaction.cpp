#include "core/net/secret_redaction.h"

namespace reelnest::net {
namespace {

constexpr std::string_view kKeyParameter = "api_key=";

// A query value ends at the next separator of a URL or of the text around it.
bool ends_value(char c) {
  return c == '&' || c == '#' || c == ' ' || c == '"' || c == '\'' || c == '<' || c == '>' ||
         c == ')' || c == '\r' || c == '\n' || c == '\t';
}

}  // namespace

std::string redact_api_keys(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t position = 0;
  while (true) {
    const std::size_t found = text.find(kKeyParameter, position);
    if (found == std::string_view::npos) {
      result.append(text.substr(position));
      return result;
    }
    const std::size_t value_start = found + kKeyParameter.size();
    result.append(text.substr(position, value_start - position));
    std::size_t value_end = value_start;
    while (value_end < text.size() && !ends_value(text[value_end])) {
      ++value_end;
    }
    if (value_end > value_start) {
      result.append("***");
    }
    position = value_end;
  }
}

}  // namespace reelnest::net
