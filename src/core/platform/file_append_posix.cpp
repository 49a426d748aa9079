/*
 * Appends bytes and returns only once they are flushed: it opens the file, writes until nothing is
 * left, syncs and closes, and throws with the path at the first step that fails. O_APPEND puts
 * each write at the file's end at that moment.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/base/utf8_path.h"
#include "core/platform/file_append.h"
#include "core/platform/posix_file_descriptor.h"

namespace reelnest::platform {
namespace {

[[noreturn]] void throw_append_error(const std::string& what, const std::filesystem::path& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + base::utf8_of(path));
}

}  // namespace

void append_durably(const std::filesystem::path& path, std::string_view bytes) {
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    throw_append_error("cannot open", path);
  }
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd.get(), bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw_append_error("cannot write", path);
    }
    // A write may be partial: if 6 of 10 bytes went out, the loop goes on with the other 4.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  // The data and the size that reaches it; the times need not survive a cut.
  if (::fdatasync(fd.get()) != 0) {
    throw_append_error("cannot flush", path);
  }
  // A close can still report a write error, so its result is checked.
  if (::close(fd.release()) != 0) {
    throw_append_error("cannot close", path);
  }
}

}  // namespace reelnest::platform
