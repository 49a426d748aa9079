#pragma once

#include <string>

#include "core/store/json_text.h"

namespace reelnest::batch {

// The Persian genre names of a title record joined by ", "; empty when there are none or the
// member is not a list.
std::string join_genre_names(const store::Json& genres);

}  // namespace reelnest::batch
