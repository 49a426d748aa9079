#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace reelnest::download {

// The file name a Content-Disposition header value gives, as UTF-8 (ill-formed bytes become
// U+FFFD), before sanitising. The extended form filename*=UTF-8''{percent-encoded} wins over the
// plain form filename={name} or filename="{name}"; each value runs to the next ';' (and the plain
// one to the next '"'). Both are found case-sensitively, as the first occurrence with a
// non-empty value. Linear in the header's length, however long it is.
std::optional<std::string> content_disposition_file_name(std::string_view header);

}  // namespace reelnest::download
