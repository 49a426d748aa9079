#include <windows.h>

#include "core/platform/path_limit.h"

namespace reelnest::platform {
namespace {

constexpr std::size_t SHORT_PATH_LIMIT = MAX_PATH - 1;  // without the final NUL

// The system-wide switch a long-path-aware program needs besides its manifest.
bool long_paths_enabled() {
  DWORD value = 0;
  DWORD size = sizeof(value);
  return ::RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\FileSystem",
                        L"LongPathsEnabled", RRF_RT_REG_DWORD, nullptr, &value,
                        &size) == ERROR_SUCCESS &&
         value == 1;
}

}  // namespace

std::optional<std::size_t> path_length_limit() {
  if (long_paths_enabled()) {
    return std::nullopt;
  }
  return SHORT_PATH_LIMIT;
}

}  // namespace reelnest::platform
