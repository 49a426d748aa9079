/*
 * Judges message texts and their entity lists in UTF-16 code units, and renders accepted ones with
 * bold marks. text_refusal answers with the first rule it finds broken, while shown_text cuts the
 * UTF-8 string at byte positions looked up in the table from byte_of_units. shown_text checks
 * nothing itself: it relies on entities that text_refusal would accept, in ascending order.
 */
#include "support/bot_api_text_rules.h"

#include <vector>

#include "core/base/name_fitting.h"

namespace reelnest::test {
namespace {

// The byte where each UTF-16 code unit starts; a pair's second unit maps to no byte (npos),
// and one more entry for the end.
std::vector<std::size_t> byte_of_units(const std::string& text) {
  // For "a😀b" the table is 0, 1, npos, 5, 6: the emoji takes four bytes and two units. The text
  // must be well-formed UTF-8, since the length comes from the lead byte alone.
  std::vector<std::size_t> bytes;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    bytes.push_back(at);
    if (length == 4) {
      bytes.push_back(std::string::npos);
    }
    at += length;
  }
  bytes.push_back(text.size());
  return bytes;
}

bool whole_number(const store::Json& object, const char* key) {
  return object.contains(key) && object[key].is_number_integer();
}

}  // namespace

std::optional<std::string> text_refusal(const std::string& text, const store::Json& entities,
                                        std::size_t limit, bool caption) {
  const std::size_t units = base::utf16_length(text);
  if (units > limit) {
    return caption ? "Bad Request: message caption is too long"
                   : "Bad Request: message is too long";
  }
  if (!caption && units == 0) {
    return "Bad Request: message text is empty";
  }
  if (entities.is_null()) {
    return std::nullopt;
  }
  if (!entities.is_array()) {
    return "Bad Request: can't parse entities JSON object";
  }
  // Entities must come sorted by offset. After one covering units 0 to 2 this is 3, so a next
  // offset of 3 passes and 2 is an overlap.
  long long end_of_last = 0;
  for (const store::Json& entity : entities) {
    if (!entity.is_object() || !entity.contains("type") || !entity["type"].is_string() ||
        !whole_number(entity, "offset") || !whole_number(entity, "length")) {
      return "Bad Request: can't parse entities: field \"type\", \"offset\" or \"length\" is "
             "missing";
    }
    const long long offset = entity["offset"].get<long long>();
    const long long length = entity["length"].get<long long>();
    if (offset < 0 || length <= 0 || offset + length > static_cast<long long>(units)) {
      return "Bad Request: can't parse entities: entity beyond the end of the text";
    }
    if (offset < end_of_last) {
      return "Bad Request: can't parse entities: entities overlap";
    }
    end_of_last = offset + length;
  }
  return std::nullopt;
}

std::string shown_text(const std::string& text, const store::Json& entities) {
  const std::vector<std::size_t> bytes = byte_of_units(text);
  std::string shown;
  std::size_t copied = 0;
  for (const store::Json& entity : entities) {
    if (entity.value("type", "") != "bold") {
      continue;
    }
    const auto offset = entity["offset"].get<std::size_t>();
    const auto end = offset + entity["length"].get<std::size_t>();
    // With "a😀b" and a bold entity of offset 1 and length 2, bytes 1 to 5 are wrapped and copied
    // becomes 5, which leaves "b" for the return.
    shown += text.substr(copied, bytes.at(offset) - copied) + "<b>" +
             text.substr(bytes.at(offset), bytes.at(end) - bytes.at(offset)) + "</b>";
    copied = bytes.at(end);
  }
  return shown + text.substr(copied);
}

}  // namespace reelnest::test
