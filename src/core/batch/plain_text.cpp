/*
 * Basic text helpers and tolerant access to JSON values. is_valid_utf8() walks the text by the
 * lengths that sequence_length() gives, where 0 means malformed.
 */
#include "batch/plain_text.h"

namespace reelnest::batch {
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

bool is_continuation(std::string_view text, std::size_t at) {
  // Continuation bytes have the top bits 10. The bounds test makes a sequence cut off by the end
  // of the text fail here.
  return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0u) == 0x80u;
}

// The length of the well-formed UTF-8 sequence starting at `at`, or 0.
std::size_t sequence_length(std::string_view text, std::size_t at) {
  // `at` must lie inside the text. The cast matters because a signed char would make bytes from
  // 0x80 up negative and pass them as ASCII.
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (!is_continuation(text, at + k)) {
      return 0;
    }
  }
  // Overlong forms, surrogates and code points past U+10FFFF.
  const auto second = static_cast<unsigned char>(text[at + 1]);
  // For example, ED A0 80 would be the surrogate U+D800 and F4 90 80 80 would be U+110000; the
  // second byte is enough to tell.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
    return 0;
  }
  return length;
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
  // The result is a view into the caller's text and lives no longer than it; text of white space
  // only gives an empty view.
  return text.substr(begin, end - begin);
}

bool is_valid_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = sequence_length(text, at);
    if (length == 0) {
      return false;
    }
    at += length;
  }
  return true;
}

std::string text_of(const store::Json& value) {
  // Strings are returned bare, since their JSON text would carry quotes and escapes.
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
  // Points into `record`, so it is valid only while that object lives and is not changed. A member
  // holding JSON null still gives a non-null pointer.
  return found == record.end() ? nullptr : &*found;
}

}  // namespace reelnest::batch
