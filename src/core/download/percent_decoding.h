#pragma once

#include <string>
#include <string_view>

namespace reelnest::download {

// Every %XX sequence (two hexadecimal digits) becomes its byte; "+" and a "%" that starts no
// such sequence stay as they are. The bytes are then read as UTF-8: each ill-formed part
// becomes U+FFFD, one per maximal ill-formed subsequence as the Unicode standard recommends.
std::string percent_decode(std::string_view text);

}  // namespace reelnest::download
