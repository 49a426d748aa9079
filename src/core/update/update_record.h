#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/context.h"
#include "core/store/data_documents.h"
#include "core/store/json_text.h"

// The update record "update_info.json" in the encrypted store: present only while a newer
// version is known. Its plain content, members in this order:
//   {"available": true, "current_version": "6.5.2", "new_version": "6.5.3",
//    "timestamp": "2026-03-14 15:09:26"}
namespace reelnest::update {

inline constexpr std::string_view UPDATE_INFO_FILE = store::UPDATE_RECORD.file_name;

// A record of `new_version` found now (the timestamp is local time, to the second).
store::Json make_update_record(const base::Context& context, std::string_view new_version);

// The stored record when it can be read and its "available" member is true.
std::optional<store::Json> load_available_update(const base::Context& context);

// Stores the record of a newer version. Throws when it cannot be written.
void save_update_record(const base::Context& context, const store::Json& record);

// Deletes the record when it exists. Throws std::filesystem::filesystem_error.
void delete_update_record(const base::Context& context);

// A member of the record as text: texts as they are, anything else as JSON.
std::string record_text(const store::Json& record, const char* member);

}  // namespace reelnest::update
