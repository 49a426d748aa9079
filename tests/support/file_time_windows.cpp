/*
 * Reads and sets modification times through Win32 calls that work in FILETIME ticks. Both
 * directions pass through system time counted from 1970: a read subtracts the 1601 offset and
 * converts to file_clock, a write converts from file_clock and adds the offset back. A failed call
 * becomes a std::system_error with the code from GetLastError.
 */
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <system_error>

#include "support/file_time.h"

namespace reelnest::test {
namespace {

// A FILETIME counts 100-nanosecond ticks from 1601-01-01, 11644473600 seconds before 1970.
constexpr std::int64_t TICKS_FROM_1601_TO_1970 = 116444736000000000;

// Closes the handle on each way out of the scope, the throw after a failed SetFileTime included.
// It does not test the handle, so it is made after the open has been checked.
struct HandleCloser {
  HANDLE handle;
  ~HandleCloser() { ::CloseHandle(handle); }
};

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

}  // namespace

std::filesystem::file_time_type modification_time(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info) == 0) {
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                            "cannot read the modification time");
  }
  // The high half is widened before the shift, since shifting a 32-bit DWORD by 32 is undefined.
  const auto ticks = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
      info.ftLastWriteTime.dwLowDateTime);
  // One second after 1970 began is tick 116444736010000000, which leaves 10000000 here.
  const std::chrono::sys_time<Ticks> when{Ticks(ticks - TICKS_FROM_1601_TO_1970)};
  return std::chrono::time_point_cast<std::filesystem::file_time_type::duration>(
      std::chrono::file_clock::from_sys(when));
}

void set_modification_time(const std::filesystem::path& path,
                           std::filesystem::file_time_type when) {
  // floor rounds towards the earlier tick, for times before 1970 too.
  const auto since_1970 =
      std::chrono::floor<Ticks>(std::chrono::file_clock::to_sys(when)).time_since_epoch().count();
  const auto ticks = static_cast<std::uint64_t>(since_1970 + TICKS_FROM_1601_TO_1970);
  const FILETIME time{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
  // FILE_FLAG_BACKUP_SEMANTICS opens a folder as well as a file.
  const HANDLE handle = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                            "cannot open for its time");
  }
  const HandleCloser closer{handle};
  // The null pointers leave the creation and access times as they are.
  if (::SetFileTime(handle, nullptr, nullptr, &time) == 0) {
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                            "cannot set the modification time");
  }
}

}  // namespace reelnest::test
