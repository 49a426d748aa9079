/*
 * Small conversions and lookups on text and JSON values, built on the shared white space and JSON
 * writing helpers.
 */
#include "core/store/plain_text.h"

#include "core/base/unicode_space.h"

namespace reelnest::store {
std::string_view strip_white_space(std::string_view text) {
  return base::strip_unicode_space(text);
}

std::string text_of(const store::Json& value) {
  if (value.is_string()) {
    return value.get<std::string>();
  }
  if (value.is_null()) {
    return {};
  }
  return store::to_json_text(value, store::JsonLayout::one_line);
}

// The pointer refers into `record`, so it is usable only while that record lives and is not
// changed.
const store::Json* find_member(const store::Json& record, std::string_view key) {
  if (!record.is_object()) {
    return nullptr;
  }
  const auto found = record.find(key);
  return found == record.end() ? nullptr : &*found;
}

}  // namespace reelnest::store
