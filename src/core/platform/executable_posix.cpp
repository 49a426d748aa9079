/*
 * Finds the running program's file and replaces a program by writing a full copy beside it and
 * renaming that over it. The target's name is touched only by the last rename, after the copy has
 * its permissions and times and is flushed, so a failure before then leaves the old program in
 * place.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <system_error>

#include "core/base/utf8_path.h"
#include "core/platform/executable.h"
#include "core/platform/posix_file_descriptor.h"

namespace reelnest::platform {
namespace {

// errno must still hold the failed call's code when this runs.
std::system_error system_failure(const std::string& what) {
  return std::system_error(errno, std::generic_category(), what);
}

void copy_contents(int from, int to, const std::string& source) {
  std::array<char, 65536> buffer{};
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw system_failure("cannot read " + source);
    }
    if (got == 0) {
      return;
    }
    const char* next = buffer.data();
    auto left = static_cast<std::size_t>(got);
    // A write may take less than it was given: if 40000 of 65536 bytes go out, the next round
    // starts 40000 further on with 25536 left.
    while (left > 0) {
      const ssize_t put = ::write(to, next, left);
      if (put < 0) {
        if (errno == EINTR) {
          continue;
        }
        throw system_failure("cannot write the new program file");
      }
      next += put;
      left -= static_cast<std::size_t>(put);
    }
  }
}

// Writes the new program beside the target under a temporary name, with the target's
// permission bits and the new file's times, flushed to the disk.
void write_replacement(const std::filesystem::path& new_file, const std::string& temporary,
                       mode_t permissions) {
  FileDescriptor source(::open(new_file.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0) {
    throw system_failure("cannot open " + base::utf8_of(new_file));
  }
  struct stat source_status {};
  if (::fstat(source.get(), &source_status) != 0) {
    throw system_failure("cannot read the status of " + base::utf8_of(new_file));
  }
  // O_EXCL refuses a name that already exists, links included, so the copy goes into a new file.
  // Mode 0700 keeps other users out until the final bits are set.
  FileDescriptor target(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700));
  if (target.get() < 0) {
    throw system_failure("cannot create " + temporary);
  }
  copy_contents(source.get(), target.get(), base::utf8_of(new_file));
  // Unlike the mode given to open, fchmod is not cut down by the umask.
  if (::fchmod(target.get(), permissions) != 0) {
    throw system_failure("cannot set the permissions of " + temporary);
  }
  // Set after the copying, since each write moves the modification time to now.
  const std::array<timespec, 2> times{source_status.st_atim, source_status.st_mtim};
  if (::futimens(target.get(), times.data()) != 0) {
    throw system_failure("cannot set the times of " + temporary);
  }
  if (::fsync(target.get()) != 0) {
    throw system_failure("cannot flush " + temporary);
  }
  // Closed by hand because some file systems report a failed write only at the close.
  if (::close(target.release()) != 0) {
    throw system_failure("cannot close " + temporary);
  }
}

}  // namespace

std::filesystem::path running_executable_path() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    throw std::system_error(error, "cannot find the running program's file");
  }
  return path;
}

std::string_view executable_suffix() {
  return "";
}

bool file_names_ignore_case() {
  return false;
}

bool installed_by_package_manager(const std::filesystem::path& executable) {
  // Normalised as text, without following links: "/usr/local/../bin/x" becomes "/usr/bin/x" and
  // counts as installed by the package manager.
  const std::string path = base::utf8_of(executable.lexically_normal());
  return path.starts_with("/usr/") && !path.starts_with("/usr/local/");
}

void replace_executable(const std::filesystem::path& new_file,
                        const std::filesystem::path& executable) {
  struct stat target_status {};
  if (::stat(executable.c_str(), &target_status) != 0) {
    throw system_failure("cannot read the status of " + base::utf8_of(executable));
  }
  // "/opt/app/reel" gets "/opt/app/.reel.update". In the same folder the rename stays on one file
  // system, which it needs to work and to swap the files in one step.
  const std::filesystem::path temporary_path =
      executable.parent_path() / ("." + base::utf8_of(executable.filename()) + ".update");
  const std::string temporary = base::utf8_of(temporary_path);
  ::unlink(temporary.c_str());  // left by an interrupted earlier install
  try {
    // The mask drops the file type and keeps the mode bits: 0100755 becomes 0755.
    write_replacement(new_file, temporary, target_status.st_mode & 07777);
    if (::rename(temporary.c_str(), executable.c_str()) != 0) {
      throw system_failure("cannot rename " + temporary + " to " + base::utf8_of(executable));
    }
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

}  // namespace reelnest::platform
