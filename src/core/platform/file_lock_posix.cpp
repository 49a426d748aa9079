#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/base/utf8_path.h"
#include "core/platform/file_lock.h"

namespace reelnest::platform {

FileLock::~FileLock() {
  if (handle_ >= 0) {
    ::close(static_cast<int>(handle_));
  }
}

void FileLock::lock() {
  if (handle_ < 0) {
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
      throw std::system_error(errno, std::generic_category(),
                              "cannot open " + base::utf8_of(path_));
    }
    handle_ = fd;
  }
  while (::flock(static_cast<int>(handle_), LOCK_EX) != 0) {
    // A file system without locks (some network and FUSE ones) still lets this program's
    // threads take turns, which the caller's own mutex already makes them do.
    if (errno == ENOLCK || errno == EOPNOTSUPP) {
      return;
    }
    if (errno != EINTR) {
      throw std::system_error(errno, std::generic_category(),
                              "cannot lock " + base::utf8_of(path_));
    }
  }
}

void FileLock::unlock() noexcept {
  if (handle_ >= 0) {
    ::flock(static_cast<int>(handle_), LOCK_UN);
  }
}

}  // namespace reelnest::platform
