/*
 * Reads title record members leniently: an absent member, or a member of another type where a list
 * is wanted, gives an empty result instead of an error.
 */
#include "core/batch/title_record_lists.h"

#include "core/store/plain_text.h"

namespace reelnest::batch {

std::vector<std::string> text_list(const store::Json& record, std::string_view key) {
  std::vector<std::string> texts;
  const store::Json* list = store::find_member(record, key);
  if (list == nullptr || !list->is_array()) {
    return texts;
  }
  for (const store::Json& entry : *list) {
    // Non-text entries are dropped without a placeholder, so ["a", 3, "b"] gives two texts.
    if (entry.is_string()) {
      texts.push_back(entry.get<std::string>());
    }
  }
  return texts;
}

std::string member_text(const store::Json& record, std::string_view key) {
  const store::Json* member = store::find_member(record, key);
  return member == nullptr ? std::string() : store::text_of(*member);
}

}  // namespace reelnest::batch
