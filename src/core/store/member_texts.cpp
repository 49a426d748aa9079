/*
 * Keeps each member of an object as finished text, so document() only joins strings and no value
 * is serialized again. assign() fills the list from an object, and set() then replaces or appends
 * one entry by its place.
 */
#include "core/store/member_texts.h"

#include <stdexcept>

namespace reelnest::store {
namespace {

// `"name": value` as the object's own text writes it.
std::string member_text(std::string_view name, const Json& value) {
  // The name goes through the JSON writer as a string value, which gives it the same quotes and
  // escapes as in a whole document.
  return to_json_text(Json(std::string(name)), JsonLayout::ascii_line) + ": " +
         to_json_text(value, JsonLayout::ascii_line);
}

}  // namespace

void MemberTexts::assign(const Json& object) {
  if (!object.is_object()) {
    throw std::invalid_argument("member texts are kept for an object only");
  }
  texts_.clear();
  texts_.reserve(object.size());
  for (auto it = object.begin(); it != object.end(); ++it) {
    texts_.push_back(member_text(it.key(), *it));
  }
}

void MemberTexts::set(std::size_t place, std::string_view name, const Json& value) {
  if (place > texts_.size()) {
    throw std::out_of_range("a member is set at its place or appended");
  }
  // Built before texts_ is touched, so a throw here leaves the kept members unchanged.
  std::string text = member_text(name, value);
  if (place == texts_.size()) {
    texts_.push_back(std::move(text));
  } else {
    texts_[place] = std::move(text);
  }
}

std::string MemberTexts::document() const {
  // Two braces, plus two characters of separator per member; this slightly overestimates, since
  // the first member has no separator.
  std::size_t length = 2;
  for (const std::string& text : texts_) {
    length += text.size() + 2;
  }
  std::string document;
  document.reserve(length);
  document += '{';
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    if (i > 0) {
      document += ", ";
    }
    document += texts_[i];
  }
  document += '}';
  return document;
}

}  // namespace reelnest::store
