/*
 * Makes the records of a document's journal and replays them on the document in memory. The
 * builders and the appliers agree on the member names, and the presence of "set", or else "front",
 * decides which applier runs. Each applier checks its record before it changes the document.
 */
#include "core/store/journal_record.h"

#include <stdexcept>
#include <string>

#include "core/store/plain_text.h"

namespace reelnest::store {
namespace {

void set_member(Json& document, const Json& record) {
  const Json* name = find_member(record, "set");
  const Json* value = find_member(record, "to");
  if (name == nullptr || !name->is_string() || value == nullptr || !document.is_object()) {
    throw std::runtime_error("a member record that does not fit the document");
  }
  document[name->get_ref<const std::string&>()] = *value;
}

void put_in_front(Json& document, const Json& record) {
  const Json* entry = find_member(record, "front");
  const Json* key = find_member(record, "key");
  const Json* limit = find_member(record, "limit");
  if (entry == nullptr || key == nullptr || !key->is_string() || limit == nullptr ||
      !limit->is_number_unsigned() || !document.is_array()) {
    throw std::runtime_error("a front record that does not fit the document");
  }
  const std::string& name = key->get_ref<const std::string&>();
  const Json* own = find_member(*entry, name);
  const auto max = limit->get<std::size_t>();
  Json updated = Json::array();
  updated.push_back(*entry);
  for (Json& kept : document) {
    // With an entry b2 whose key member equals that of b, the list [a, b, c] becomes [b2, a, c] at
    // limit 3; at limit 2 the loop stops after a.
    if (updated.size() >= max) {
      break;
    }
    const Json* theirs = find_member(kept, name);
    // When either side lacks the key member the two do not count as duplicates, and the older
    // entry is kept.
    if (own == nullptr || theirs == nullptr || *theirs != *own) {
      updated.push_back(std::move(kept));
    }
  }
  // The kept entries were moved out of the old list, so it must be replaced before anything reads
  // it again.
  document = std::move(updated);
}

}  // namespace

Json member_record(std::string_view name, Json value) {
  Json record = Json::object();
  record["set"] = name;
  record["to"] = std::move(value);
  return record;
}

Json front_record(Json entry, std::string_view key, std::size_t limit) {
  Json record = Json::object();
  record["front"] = std::move(entry);
  record["key"] = key;
  record["limit"] = limit;
  return record;
}

void apply_journal_record(Json& document, const Json& record) {
  if (find_member(record, "set") != nullptr) {
    set_member(document, record);
  } else if (find_member(record, "front") != nullptr) {
    put_in_front(document, record);
  } else {
    throw std::runtime_error("a journal record of an unknown form");
  }
}

}  // namespace reelnest::store
