#pragma once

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

}  // namespace reelnest::net
