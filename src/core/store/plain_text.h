#pragma once

#include <string>
#include <string_view>

#include "core/store/json_text.h"

// Small text helpers shared by the records of one title and the texts made from them.
namespace reelnest::store {

// `text` without the Unicode white space around it, as Python's str.strip(). Inner characters,
// zero-width non-joiners included, are kept.
std::string_view strip_white_space(std::string_view text);

// A JSON value as it is written into a name or a post: text as itself, null as empty text, a
// number in its usual decimal form (8.4, 148), anything else as its one-line JSON text.
std::string text_of(const store::Json& value);

// The member `key` of `record`, or null when `record` is not an object or has no such member.
const store::Json* find_member(const store::Json& record, std::string_view key);

}  // namespace reelnest::store
