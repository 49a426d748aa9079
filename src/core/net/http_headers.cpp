/*
 * Splits the head of an HTTP answer into status, fields and end marker, and looks fields up by
 * name. read_head_line judges each line alone and keeps nothing between calls, so gathering the
 * fields into an HttpHeaders is left to its caller. content_length then reads from such a
 * collection.
 */
#include "core/net/http_headers.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "core/net/ascii_text.h"

namespace reelnest::net {

void HttpHeaders::add(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> HttpHeaders::find(std::string_view name) const {
  const auto field = std::find_if(fields_.begin(), fields_.end(), [&](const auto& entry) {
    return equals_ignoring_case(entry.first, name);
  });
  // Returns a copy, so the result stays valid after a later add() or clear().
  return field == fields_.end() ? std::nullopt : std::optional<std::string>(field->second);
}

std::string HttpHeaders::value(std::string_view name) const {
  // An absent field and one with an empty value look alike here; find() tells them apart.
  return find(name).value_or(std::string());
}

HeadLine read_head_line(std::string_view line) {
  HeadLine read;
  // Tested before the colon search, since a reason phrase may itself contain a colon.
  if (starts_with_ignoring_case(line, "HTTP/")) {
    read.kind = HeadLine::Kind::status;
    const std::size_t code_start = line.find(' ');
    if (code_start == std::string_view::npos) {
      return read;
    }
    const std::string_view code = line.substr(code_start + 1, 3);
    if (code.size() == 3 &&
        std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      read.status = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
    }
    // In "HTTP/1.1 404 Not Found" the search starts at index 9, finds the space at 12, and the
    // reason begins at 13.
    const std::size_t reason_start = line.find(' ', code_start + 1);
    if (reason_start != std::string_view::npos) {
      read.reason = std::string(trim_ascii_space(line.substr(reason_start + 1)));
    }
  } else if (trim_ascii_space(line).empty()) {
    read.kind = HeadLine::Kind::end;
  } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
    read.kind = HeadLine::Kind::field;
    read.name = std::string(trim_ascii_space(line.substr(0, colon)));
    read.value = std::string(trim_ascii_space(line.substr(colon + 1)));
  }
  return read;
}

std::optional<std::uint64_t> content_length(const HttpHeaders& headers) {
  const std::optional<std::string> value = headers.find("Content-Length");
  if (!value) {
    return std::nullopt;
  }
  const std::string_view digits = trim_ascii_space(*value);
  std::uint64_t length = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, length);
  // "12abc" stops before the end and 2^64 is out of range, so both throw.
  if (digits.empty() || error != std::errc() || stop != end) {
    throw std::runtime_error("مقدار Content-Length عدد نیست: '" + *value + "'");
  }
  return length;
}

}  // namespace reelnest::net
