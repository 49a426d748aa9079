/*
 * Reads JSON members by reference, falling back to shared constants when the shape is wrong.
 * text_member and list_member go through member, so they accept a value that is not an object too.
 */
#include "core/metadata/json_members.h"

namespace reelnest::metadata {
namespace {

const store::Json& null_value() {
  static const store::Json null_json;
  return null_json;
}

const store::Json& empty_list() {
  static const store::Json list = store::Json::array();
  return list;
}

}  // namespace

// A found member refers into `object` and must not outlive it. An explicit null looks the same as
// a missing member.
const store::Json& member(const store::Json& object, std::string_view name) {
  if (!object.is_object()) {
    return null_value();
  }
  const auto found = object.find(std::string(name));
  return found == object.end() ? null_value() : *found;
}

std::optional<std::string> text_member(const store::Json& object, std::string_view name) {
  const store::Json& value = member(object, name);
  return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
}

const store::Json& list_member(const store::Json& object, std::string_view name) {
  const store::Json& value = member(object, name);
  return value.is_array() ? value : empty_list();
}

}  // namespace reelnest::metadata
