#pragma once

#include <string_view>

#include "core/base/fact_keys.h"
#include "core/store/json_text.h"

// `info_dict`: a title's facts under Persian labels, in this order, each holding the title
// record's member unchanged (numbers stay numbers) or "-" when the record lacks it. The genre
// names are joined by ", ". The last three facts have no member in a title record and are
// always "-". Readers skip or pick entries; none changes the table.
namespace reelnest::batch {

store::Json make_info_dict(const store::Json& title_info);

}  // namespace reelnest::batch
