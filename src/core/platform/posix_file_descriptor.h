#pragma once

#include <unistd.h>

#include <utility>

namespace reelnest::platform {

// Owns a POSIX file descriptor and closes it once, however the scope ends. release() hands it
// over, for a close whose failure the caller reports itself.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace reelnest::platform
