#pragma once

#include <string>
#include <string_view>

namespace reelnest::net {

// Percent-encodes every byte except the unreserved characters A-Z a-z 0-9 - . _ ~, for a query
// value or a single path segment.
std::string percent_encode(std::string_view text);

}  // namespace reelnest::net
