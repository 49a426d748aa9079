#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reelnest::net {

// The header fields of one HTTP answer, in the order received. Names match without regard to
// letter case; a repeated field answers with its first value.
class HttpHeaders {
 public:
  void add(std::string name, std::string value);
  void clear() { fields_.clear(); }

  std::optional<std::string> find(std::string_view name) const;
  // The field's value, or empty text when it is absent.
  std::string value(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name).has_value(); }
  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

// One line of an answer's head as libcurl hands it over, its line break included.
struct HeadLine {
  enum class Kind {
    status,  // "HTTP/1.1 404 Not Found": a new answer begins (a redirect's came before it)
    field,   // "Name: value"
    end,     // the empty line after the fields
    other,   // anything else, ignored
  };
  Kind kind = Kind::other;
  int status = 0;      // of a status line: its three-digit code, 0 when it has none
  std::string reason;  // of a status line: the reason phrase, trimmed; may be empty
  std::string name;    // of a field, trimmed
  std::string value;   // of a field, trimmed
};
HeadLine read_head_line(std::string_view line);

// The Content-Length field as a byte count; nothing when the answer has none. Throws
// std::runtime_error ("مقدار Content-Length عدد نیست: '{value}'") when it is not a whole number
// that 64 bits hold.
std::optional<std::uint64_t> content_length(const HttpHeaders& headers);

}  // namespace reelnest::net
