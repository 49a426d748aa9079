#pragma once

#include <cstddef>
#include <string_view>

#include "core/store/json_text.h"

// The records of a document's journal (data_store.h), each one change to the document as the
// journal's earlier records left it:
//   {"set": name, "to": value}                    the object's member `name` becomes `value`;
//                                                 a new member goes last
//   {"front": entry, "key": name, "limit": n}     the list gets `entry` first, drops the other
//                                                 entries whose member `name` equals entry's,
//                                                 and keeps its first n
// Making a run of records a second time on what they made leaves it as it is, so a journal
// whose document was written whole before the journal could be emptied is harmless.
namespace reelnest::store {

Json member_record(std::string_view name, Json value);
Json front_record(Json entry, std::string_view key, std::size_t limit);

// Makes `record` on `document`. Throws std::runtime_error for a record of another form, or one
// that does not fit the document's shape (the document then stays as it was).
void apply_journal_record(Json& document, const Json& record);

}  // namespace reelnest::store
