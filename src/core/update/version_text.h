#pragma once

#include <string>
#include <string_view>

// The update server's version text and how it compares with the running version.
namespace reelnest::update {

// The version file's body without the white space around it.
std::string trim_version_text(std::string_view body);

// A version text is a whole version of at most 64 characters: numbers joined by "." ("6.5.3"),
// optionally followed by "-" and a suffix of ASCII letters, digits and ". - _ +" ("6.5.3-beta").
// A cut-off "6." or anything after the version is refused. The text goes into the archive's URL
// and file name, so nothing else (an HTML page, a path) may pass.
bool is_version_text(std::string_view text);

// Plain text order, code point by code point; a text that extends the other is greater. It is
// not a numeric comparison: against 6.5.2, 6.5.3 and 6.5.2-beta are newer, 6.10.0 is not.
bool is_newer_version(std::string_view server_version, std::string_view current_version);

}  // namespace reelnest::update
