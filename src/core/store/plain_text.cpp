#include "core/store/plain_text.h"

namespace reelnest::store {
namespace {

bool is_white_space(char c) {
  switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case '\x1c':
    case '\x1d':
    case '\x1e':
    case '\x1f':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string_view strip_white_space(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && is_white_space(text[begin])) {
    ++begin;
  }
  while (end > begin && is_white_space(text[end - 1])) {
    --end;
  }
  return text.substr(begin, end - begin);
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

const store::Json* find_member(const store::Json& record, std::string_view key) {
  if (!record.is_object()) {
    return nullptr;
  }
  const auto found = record.find(key);
  return found == record.end() ? nullptr : &*found;
}

}  // namespace reelnest::store
