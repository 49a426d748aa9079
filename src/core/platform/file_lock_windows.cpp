/*
 * Holds the lock as an exclusive byte range on a handle opened by the first lock() and kept until
 * the destructor. unlock() frees only the range, so a later lock() uses the same handle again.
 */
#include <windows.h>

#include <system_error>

#include "core/base/utf8_path.h"
#include "core/platform/file_lock.h"
#include "core/platform/windows_error.h"

namespace reelnest::platform {
namespace {

HANDLE handle_of(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

FileLock::~FileLock() {
  if (handle_ != -1) {
    ::CloseHandle(handle_of(handle_));
  }
}

void FileLock::lock() {
  if (handle_ == -1) {
    const HANDLE file = ::CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      throw last_windows_error("cannot open " + base::utf8_of(path_));
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
  }
  // Offset zero with the greatest length covers the whole file, and an empty one too, as a range
  // may reach past the end.
  OVERLAPPED whole_file{};
  if (!::LockFileEx(handle_of(handle_), LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD,
                    &whole_file)) {
    throw last_windows_error("cannot lock " + base::utf8_of(path_));
  }
}

void FileLock::unlock() noexcept {
  if (handle_ != -1) {
    // The range must be exactly the one that lock() took.
    OVERLAPPED whole_file{};
    ::UnlockFileEx(handle_of(handle_), 0, MAXDWORD, MAXDWORD, &whole_file);
  }
}

}  // namespace reelnest::platform
