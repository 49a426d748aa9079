/*
 * Finds the data folder, counts cores, writes files durably and narrows their rights with POSIX
 * and Linux calls. The functions don't depend on an order among themselves, and failed file calls
 * become std::system_error through one shared helper that reads errno. Windows attributes are
 * handed on to the code for Windows file systems, and what has no meaning here is an empty body or
 * a fixed answer.
 */
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "core/base/utf8_path.h"
#include "core/platform/platform.h"
#include "core/platform/posix_file_descriptor.h"
#include "core/platform/windows_file_system_posix.h"

namespace reelnest::platform {
namespace {

// A variable that is set but empty counts as unset, so the search for a folder goes on to the next
// variable.
std::filesystem::path environment_path(const char* name) {
  const char* value = std::getenv(name);
  return (value != nullptr && *value != '\0') ? std::filesystem::path(value)
                                              : std::filesystem::path();
}

[[noreturn]] void throw_errno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

std::filesystem::path user_data_folder() {
  if (auto appdata = environment_path("APPDATA"); !appdata.empty()) {
    return appdata;
  }
  if (auto xdg = environment_path("XDG_DATA_HOME"); !xdg.empty()) {
    return xdg;
  }
  if (auto home = environment_path("HOME"); !home.empty()) {
    return home / ".local" / "share";
  }
  throw std::runtime_error("APPDATA, XDG_DATA_HOME and HOME are not set");
}

unsigned usable_cores() noexcept {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  // The call fails when the kernel's mask does not fit cpu_set_t (1024 cores); the count below
  // then answers instead.
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
  }
#endif
  // hardware_concurrency() may answer 0 for unknown, which becomes 1.
  return std::max(1U, std::thread::hardware_concurrency());
}

void keep_freed_memory_for_reuse() noexcept {
#if defined(__GLIBC__)
  // Keeps up to 64 MiB at the top of the heap when memory is freed (about two titles' largest
  // pictures).
  mallopt(M_TOP_PAD, 64 * 1024 * 1024);
#endif
}

bool running_under_wine() noexcept {
  return false;
}

void use_utf8_console() noexcept {
  // Linux terminals already speak UTF-8; the program writes UTF-8 bytes as they are.
}

std::tm local_calendar_time(std::time_t time) {
  std::tm result{};
  if (::localtime_r(&time, &result) == nullptr) {
    throw std::runtime_error("local time is not representable");
  }
  return result;
}

void write_file_durably(const std::filesystem::path& path, std::string_view bytes,
                        FileAccess access) {
  // The mode counts only when open creates the file, and the umask can narrow it further; an
  // existing file is truncated but keeps its rights.
  const mode_t mode = access == FileAccess::owner_only ? 0600 : 0644;
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
  if (fd.get() < 0) {
    throw_errno("cannot open " + base::utf8_of(path));
  }
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd.get(), bytes.data(), bytes.size());
    if (written < 0) {
      // A signal arrived before any byte was written, so the same bytes are offered again.
      if (errno == EINTR) {
        continue;
      }
      throw_errno("cannot write " + base::utf8_of(path));
    }
    // A write may take fewer bytes than it was given: if 4 of 10 are taken, the next round offers
    // the other 6.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (::fsync(fd.get()) != 0) {
    throw_errno("cannot flush " + base::utf8_of(path));
  }
  // The descriptor is released before the close, so the destructor cannot close the same number
  // again after it may have been given to another file.
  if (::close(fd.release()) != 0) {
    throw_errno("cannot close " + base::utf8_of(path));
  }
}

void restrict_to_owner(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    throw_errno("cannot read the rights of " + base::utf8_of(path));
  }
  const mode_t owner_only = S_ISDIR(info.st_mode) ? 0700 : 0600;
  // Only a right outside the mask calls for a change: a file of 0644 has 0044 left over and
  // becomes 0600, while one of 0400 is left as it is.
  if ((info.st_mode & 0777 & ~owner_only) == 0) {
    return;
  }
  if (::chmod(path.c_str(), info.st_mode & owner_only) != 0) {
    throw_errno("cannot restrict the rights of " + base::utf8_of(path));
  }
}

void set_file_attributes(const std::filesystem::path& path, FileAttributes attributes) {
  struct stat info {};
  // This check makes a missing path fail even where the file system has no Windows attributes to
  // set.
  if (::stat(path.c_str(), &info) != 0) {
    throw_errno("cannot set the attributes of " + base::utf8_of(path));
  }
  // Linux file managers read no attributes; a drive with a Windows file system gets them for
  // Windows.
  set_windows_attributes(path, attributes, kernel_fat_attribute_calls());
}

void notify_shell_associations_changed() noexcept {}

bool window_program_has_console() noexcept {
  return true;
}

}  // namespace reelnest::platform
