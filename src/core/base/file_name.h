#pragma once

#include <string>
#include <string_view>

namespace reelnest::base {

// `name` as a name every file system the program writes to creates as given: without the nine
// characters Windows forbids (< > : " / \ | ? *) and NUL, which would cut the name short where
// the operating system reads it; with a space for every other control character (1-31, which
// Windows refuses in names); without trailing dots and spaces, which Windows drops (so the file
// found later would not be the file made); and with "_" after a device name Windows reserves
// (CON, PRN, AUX, NUL, COM1-9, LPT1-9, COM¹-³, LPT¹-³, CONIN$, CONOUT$, in any case, before the
// first dot: "NUL_.tar.gz").
// Nothing else changes: the length is fitted elsewhere.
std::string sanitize_filename(std::string_view name);

}  // namespace reelnest::base
