#pragma once

#include <string>
#include <string_view>

// ASCII-only text helpers for protocol elements (header names, URL schemes).
namespace reelnest::net {

bool equals_ignoring_case(std::string_view a, std::string_view b);
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);
// Without leading and trailing spaces, tabs and line breaks.
std::string_view trim_ascii_space(std::string_view text);

}  // namespace reelnest::net
