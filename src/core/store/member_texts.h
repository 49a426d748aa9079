#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/json_text.h"

namespace reelnest::store {

// The one-line ASCII text of a JSON object (JsonLayout::ascii_line) kept member by member, so
// that changing one member of a large object writes only that member's text again. document()
// is byte for byte what to_json_text(object, JsonLayout::ascii_line) writes, as long as every
// change to the object is also made here.
class MemberTexts {
 public:
  // Every member of `object` (an object), in its order.
  void assign(const Json& object);
  // The member at `place` (its place in the object's order) now has `value`; `place` equal to
  // size() appends a member. Throws std::invalid_argument like to_json_text.
  void set(std::size_t place, std::string_view name, const Json& value);
  std::size_t size() const { return texts_.size(); }
  std::string document() const;

 private:
  std::vector<std::string> texts_;
};

}  // namespace reelnest::store
