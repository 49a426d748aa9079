/*
 * Answers the same platform questions through the Win32 API and the shell. Paths and variables
 * pass between UTF-8 and the system's UTF-16 by way of the shared helpers, and file writing is
 * left to write_and_flush. Functions whose job has no counterpart here have an empty body, so
 * callers need not tell the systems apart.
 */
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "core/base/utf8_path.h"
#include "core/platform/platform.h"
#include "core/platform/system_text.h"
#include "core/platform/windows_error.h"
#include "core/platform/windows_file_writes.h"

namespace reelnest::platform {

std::filesystem::path user_data_folder() {
  // Read from the process's environment block, which SetEnvironmentVariableW changes too.
  if (const auto appdata = environment_variable("APPDATA"); appdata && !appdata->empty()) {
    return base::path_from_utf8(*appdata);
  }
  // The shell allocates this string and the caller frees it with CoTaskMemFree, after a failure
  // too; the path object takes its own copy first.
  PWSTR known = nullptr;
  if (FAILED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known))) {
    ::CoTaskMemFree(known);
    throw std::runtime_error("APPDATA is not set");
  }
  std::filesystem::path result(known);
  ::CoTaskMemFree(known);
  return result;
}

unsigned usable_cores() noexcept {
  DWORD_PTR process_mask = 0;
  DWORD_PTR system_mask = 0;
  // Windows gives zero masks for a process whose threads span several processor groups, so a zero
  // mask goes to the fallback instead of counting as no cores.
  if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) != 0 &&
      process_mask != 0) {
    unsigned count = 0;
    // Each step clears the lowest set bit, so the loop runs once per core: 1011 becomes 1010, then
    // 1000, then 0, which counts 3.
    for (; process_mask != 0; process_mask &= process_mask - 1) {
      ++count;
    }
    return count;
  }
  return std::max(1U, std::thread::hardware_concurrency());
}

void keep_freed_memory_for_reuse() noexcept {}

bool running_under_wine() noexcept {
  // Wine's ntdll exports its version; Windows' has no such function.
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void use_utf8_console() noexcept {
  // The program writes UTF-8 bytes and reads answers as UTF-8; the console converts both ways
  // once its code pages say so.
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
}

void write_file_durably(const std::filesystem::path& path, std::string_view bytes,
                        FileAccess /*access*/) {
  write_and_flush(path, GENERIC_WRITE, 0, CREATE_ALWAYS, bytes);
}

void restrict_to_owner(const std::filesystem::path& /*path*/) {}

void set_file_attributes(const std::filesystem::path& path, FileAttributes attributes) {
  DWORD flags = 0;
  const auto has = [attributes](FileAttributes one) {
    return (static_cast<unsigned>(attributes) & static_cast<unsigned>(one)) != 0;
  };
  if (has(FileAttributes::read_only)) {
    flags |= FILE_ATTRIBUTE_READONLY;
  }
  if (has(FileAttributes::hidden)) {
    flags |= FILE_ATTRIBUTE_HIDDEN;
  }
  if (has(FileAttributes::system)) {
    flags |= FILE_ATTRIBUTE_SYSTEM;
  }
  // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it stands in just when no flag is asked
  // for. Hidden and system together pass two flags, and a read-only flag set earlier is dropped.
  if (!::SetFileAttributesW(path.c_str(), flags == 0 ? FILE_ATTRIBUTE_NORMAL : flags)) {
    throw last_windows_error("cannot set the attributes of " + base::utf8_of(path));
  }
}

void notify_shell_associations_changed() noexcept {
  ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

bool window_program_has_console() noexcept {
  return false;
}

}  // namespace reelnest::platform
