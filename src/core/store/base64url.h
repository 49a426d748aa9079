#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace reelnest::store {

// URL-safe Base64 ("-" and "_" for "+" and "/") with "=" padding, as Fernet keys and tokens use.
std::string base64url_encode(std::string_view bytes);

// The bytes of a padded URL-safe Base64 text, or nothing when the text is not one.
std::optional<std::string> base64url_decode(std::string_view text);

}  // namespace reelnest::store
