#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/store/json_text.h"

// Tolerant readers of answers from outside services: a member of the wrong type counts as
// missing, and a value that is not an object has no members.
namespace reelnest::metadata {

// The member, or null when `object` is no object or lacks it.
const store::Json& member(const store::Json& object, std::string_view name);
// The member when it is text, else nothing.
std::optional<std::string> text_member(const store::Json& object, std::string_view name);
// The member when it is a list, else an empty list.
const store::Json& list_member(const store::Json& object, std::string_view name);

}  // namespace reelnest::metadata
