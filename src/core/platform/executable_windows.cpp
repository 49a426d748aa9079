#include <windows.h>

#include <string>
#include <system_error>
#include <vector>

#include "core/platform/executable.h"
#include "core/platform/windows_error.h"

namespace reelnest::platform {
std::filesystem::path running_executable_path() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      throw last_windows_error("cannot find the running program's file");
    }
    if (length < buffer.size()) {
      return std::filesystem::path(std::wstring(buffer.data(), length));
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string_view executable_suffix() {
  return ".exe";
}

bool file_names_ignore_case() {
  return true;
}

bool installed_by_package_manager(const std::filesystem::path& /*executable*/) {
  return false;
}

void replace_executable(const std::filesystem::path& new_file,
                        const std::filesystem::path& executable) {
  // A running program's file can be renamed but not overwritten. An aside file left by an
  // earlier install belongs to a program that has ended and can go.
  std::filesystem::path aside = executable;
  aside += L".old";
  DeleteFileW(aside.c_str());
  if (!MoveFileExW(executable.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    throw last_windows_error("cannot move the running program aside");
  }
  // CopyFileW keeps the new file's modification time.
  if (!CopyFileW(new_file.c_str(), executable.c_str(), TRUE)) {
    const std::system_error failure = last_windows_error("cannot copy the new program into place");
    MoveFileExW(aside.c_str(), executable.c_str(), MOVEFILE_REPLACE_EXISTING);
    throw failure;
  }
}

}  // namespace reelnest::platform
