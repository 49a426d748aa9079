#pragma once

#include <string>
#include <string_view>

namespace reelnest::advertisement {

// The text content of an HTML page (UTF-8), parsed leniently: its text nodes in document order,
// white-space-only ones included, joined with one "\n" between nodes. The contents of script
// and style elements and comments are not text content.
std::string html_text_content(std::string_view html);

}  // namespace reelnest::advertisement
