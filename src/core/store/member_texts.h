#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/store/json_text.h"

namespace reelnest::store {

// A JSON object kept as the one-line ASCII text of each member (JsonLayout::ascii_line), so that
// a large object is read without building every value and written without writing every value
// again: a member's value is parsed when it is asked for. document() is byte for byte what
// to_json_text(object, JsonLayout::ascii_line) writes for the object the members make, as long
// as the text they were scanned from was written in that layout.
class MemberTexts {
 public:
  // Every member of `object` (an object), in its order. Throws std::invalid_argument for
  // another value, or text that is not UTF-8.
  void assign(const Json& object);

  // The members of `text` when it is one JSON object in ASCII that every JSON parser reads as
  // parse_json does; nothing otherwise (text that is not JSON, or that uses what the scan leaves
  // to the full parser: bytes outside ASCII, escaped surrogates, exponents, long numbers, deep
  // nesting). A name given twice keeps its
  // first place and takes the last value, as parse_json does. Never throws but std::bad_alloc.
  static std::optional<MemberTexts> scan(std::string_view text);

  // The value of member `name`; nothing when there is none.
  std::optional<Json> value_of(std::string_view name) const;
  // Member `name` now has `value`; a new member goes last. Throws std::invalid_argument like
  // to_json_text.
  void set(std::string_view name, const Json& value);

  std::size_t size() const { return members_.size(); }
  std::string document() const;
  // The whole object, every value parsed.
  Json object() const;

 private:
  struct Member {
    std::string text;        // "name": value
    std::size_t value_from;  // where value begins in text
  };
  void put(std::string name, std::string text, std::size_t value_from);

  std::vector<Member> members_;
  std::unordered_map<std::string, std::size_t> places_;
};

}  // namespace reelnest::store
