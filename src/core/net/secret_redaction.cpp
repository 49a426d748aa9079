#include "core/net/secret_redaction.h"

namespace reelnest::net {
namespace {

constexpr std::string_view KEY_PARAMETER = "api_key=";
constexpr std::string_view BOT_PREFIX = "/bot";

// A query value ends at the next separator of a URL or of the text around it.
bool ends_value(char c) {
  return c == '&' || c == '#' || c == ' ' || c == '"' || c == '\'' || c == '<' || c == '>' ||
         c == ')' || c == '\r' || c == '\n' || c == '\t';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A bot token is the bot's number, a colon and a secret of letters, digits, "_" and "-".
bool is_token_character(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' ||
         c == ':';
}

std::string redact_query_keys(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t position = 0;
  while (true) {
    const std::size_t found = text.find(KEY_PARAMETER, position);
    if (found == std::string_view::npos) {
      result.append(text.substr(position));
      return result;
    }
    const std::size_t value_start = found + KEY_PARAMETER.size();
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

// "/bot" followed by digits and a colon starts a token; it runs to the next other character.
std::string redact_bot_tokens(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t position = 0;
  while (true) {
    const std::size_t found = text.find(BOT_PREFIX, position);
    if (found == std::string_view::npos) {
      result.append(text.substr(position));
      return result;
    }
    const std::size_t token_start = found + BOT_PREFIX.size();
    std::size_t digits_end = token_start;
    while (digits_end < text.size() && is_digit(text[digits_end])) {
      ++digits_end;
    }
    result.append(text.substr(position, token_start - position));
    if (digits_end == token_start || digits_end >= text.size() || text[digits_end] != ':') {
      position = token_start;
      continue;
    }
    std::size_t token_end = digits_end;
    while (token_end < text.size() && is_token_character(text[token_end])) {
      ++token_end;
    }
    result.append("***");
    position = token_end;
  }
}

}  // namespace

std::string redact_api_keys(std::string_view text) {
  return redact_bot_tokens(redact_query_keys(text));
}

}  // namespace reelnest::net
