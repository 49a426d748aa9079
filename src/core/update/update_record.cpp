/*
 * Builds, loads, saves and deletes the one stored record of a newer version, through context.store
 * under store::UPDATE_RECORD. make_update_record only builds the JSON; nothing is stored until
 * save_update_record gets it.
 */
#include "core/update/update_record.h"

#include <filesystem>

#include "core/base/constants.h"
#include "core/base/local_time.h"
#include "core/store/data_store.h"

namespace reelnest::update {

store::Json make_update_record(const base::Context& context, std::string_view new_version) {
  store::Json record = store::Json::object();
  record["available"] = true;
  record["current_version"] = std::string(base::VERSION);
  record["new_version"] = std::string(new_version);
  record["timestamp"] = base::format_history_date(base::to_local_date_time(context.clock.now()));
  return record;
}

std::optional<store::Json> load_available_update(const base::Context& context) {
  std::optional<store::Json> record = context.store->find(store::UPDATE_RECORD);
  if (!record) {
    return std::nullopt;
  }
  const auto available = record->find("available");
  // The type is tested before get<bool>, which would throw on another type. A flag that is
  // missing, false or the text "true" counts as no update.
  if (available == record->end() || !available->is_boolean() || !available->get<bool>()) {
    return std::nullopt;
  }
  return record;
}

void save_update_record(const base::Context& context, const store::Json& record) {
  context.store->write(store::UPDATE_RECORD, record);
}

void delete_update_record(const base::Context& context) {
  context.store->remove(store::UPDATE_RECORD);
}

std::string record_text(const store::Json& record, const char* member) {
  const auto value = record.find(member);
  if (value == record.end()) {
    return "";
  }
  // dump() would put quotes around a text, so strings are taken out directly; a boolean true comes
  // back as the text true.
  return value->is_string() ? value->get<std::string>() : value->dump();
}

}  // namespace reelnest::update
