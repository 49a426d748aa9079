#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/store/json_text.h"

// Reading a title record's members as the batch run uses them.
namespace reelnest::batch {

// The text entries of the list member `key`, in order; other entries are passed over. Empty
// when the member is missing or no list.
std::vector<std::string> text_list(const store::Json& record, std::string_view key);

// The member `key` as text (see text_of); "" when it is missing.
std::string member_text(const store::Json& record, std::string_view key);

}  // namespace reelnest::batch
