#pragma once

// Included by the Windows files of the platform layer only.
#include <windows.h>

#include <string>
#include <system_error>

namespace reelnest::platform {

// Windows error codes (GetLastError values) whose texts are UTF-8 whatever the ANSI code page:
// the system's text is asked for in UTF-16 (FormatMessageW) and converted. The standard
// library's std::system_category() asks for it in the ANSI code page, which is not UTF-8 on a
// system without the manifest's code page (Windows 10 before 1903, programs without the
// manifest). Codes compare with std::errc as those of std::system_category() do.
const std::error_category& windows_error_category() noexcept;

// The failure `code` of `what`.
std::system_error windows_error(DWORD code, const std::string& what);

// The failure of `what` that GetLastError() tells now.
std::system_error last_windows_error(const std::string& what);

}  // namespace reelnest::platform
