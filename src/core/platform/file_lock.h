#pragma once

#include <cstdint>
#include <filesystem>

namespace reelnest::platform {

// An advisory lock on a lock file, held by one holder at a time across processes: flock on
// POSIX, LockFileEx on Windows. Each FileLock is a holder of its own, so two of them on one
// file exclude each other in one process as well. It guards nothing by itself: every writer of
// what it protects takes it. The lock file is created (owner only) when first locked and
// stays. On a file system that has no locks, locking does nothing.
class FileLock {
 public:
  explicit FileLock(std::filesystem::path path) : path_(std::move(path)) {}
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Waits until this holder has the lock. Throws std::system_error when the lock file cannot be
  // opened or locked.
  void lock();
  void unlock() noexcept;

 private:
  std::filesystem::path path_;
  std::intptr_t handle_ = -1;  // a file descriptor, or a HANDLE on Windows
};

}  // namespace reelnest::platform
