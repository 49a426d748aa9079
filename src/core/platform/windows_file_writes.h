#pragma once

// Included by the Windows files of the platform layer only.
#include <windows.h>

#include <filesystem>
#include <string_view>

namespace reelnest::platform {

// Opens `path` as CreateFileW does with `access`, `share` and `disposition`, writes all of
// `bytes` where the handle writes (at the end with FILE_APPEND_DATA alone) and flushes the file
// to the disk before closing it. Throws std::system_error.
void write_and_flush(const std::filesystem::path& path, DWORD access, DWORD share,
                     DWORD disposition, std::string_view bytes);

}  // namespace reelnest::platform
