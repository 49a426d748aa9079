#include "core/update/version_text.h"

#include <algorithm>

namespace reelnest::update {
namespace {

constexpr std::size_t MAX_VERSION_LENGTH = 64;

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool is_version_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_' || c == '+';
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
  return !text.empty() && text.size() <= MAX_VERSION_LENGTH &&
         std::all_of(text.begin(), text.end(), is_version_character);
}

bool is_newer_version(std::string_view server_version, std::string_view current_version) {
  // UTF-8 byte order is code point order; std::string_view compares bytes as unsigned.
  return server_version > current_version;
}

}  // namespace reelnest::update
