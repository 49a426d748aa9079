#pragma once

#include <string>
#include <string_view>

namespace reelnest::base {

// `name` without the nine characters Windows forbids in file names (< > : " / \ | ? *) and
// without NUL, which would cut the name short where the operating system reads it. Nothing else
// changes: no trimming, no replacement, no length limit.
std::string sanitize_filename(std::string_view name);

}  // namespace reelnest::base
