/*
 * Trims, validates and orders version texts. The steps are independent: is_version_text does not
 * trim, so white space must be gone before it is called, and is_newer_version compares whatever it
 * gets without validating it.
 */
#include "core/update/version_text.h"

#include <algorithm>

namespace reelnest::update {
namespace {

constexpr std::size_t MAX_VERSION_LENGTH = 64;

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_suffix_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_digit(c) || c == '.' || c == '-' ||
         c == '_' || c == '+';
}

// `digits(.digits)*` at the start of `text`: how long it is, or 0 when a part has no digit.
std::size_t numbers_length(std::string_view text) {
  std::size_t at = 0;
  while (true) {
    const std::size_t part = at;
    while (at < text.size() && is_digit(text[at])) {
      ++at;
    }
    // No digit where a part must start: the empty text, "6." and "6..5" end here.
    if (at == part) {
      return 0;
    }
    if (at == text.size() || text[at] != '.') {
      return at;
    }
    ++at;
  }
}

}  // namespace

std::string trim_version_text(std::string_view body) {
  while (!body.empty() && is_white_space(body.front())) {
    body.remove_prefix(1);
  }
  while (!body.empty() && is_white_space(body.back())) {
    body.remove_suffix(1);
  }
  return std::string(body);
}

bool is_version_text(std::string_view text) {
  if (text.size() > MAX_VERSION_LENGTH) {
    return false;
  }
  const std::size_t numbers = numbers_length(text);
  if (numbers == 0) {
    return false;
  }
  if (numbers == text.size()) {
    return true;
  }
  // numbers is below text.size() here, so numbers + 1 is at most the size and substr cannot throw.
  // "6.5.3-beta" gives numbers 5 and the suffix "beta"; "6.5.3-" gives an empty suffix and is
  // refused.
  const std::string_view suffix = text.substr(numbers + 1);
  return text[numbers] == '-' && !suffix.empty() &&
         std::all_of(suffix.begin(), suffix.end(), is_suffix_character);
}

bool is_newer_version(std::string_view server_version, std::string_view current_version) {
  // UTF-8 byte order is code point order; std::string_view compares bytes as unsigned.
  return server_version > current_version;
}

}  // namespace reelnest::update
