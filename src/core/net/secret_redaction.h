#pragma once

#include <string>
#include <string_view>

namespace reelnest::net {

// The text with the value of every "api_key=" query parameter replaced by "***", so that URLs
// and error texts can be logged or shown without the key.
std::string redact_api_keys(std::string_view text);

}  // namespace reelnest::net
