#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "core/base/utf8_path.h"
#include "core/platform/file_replace.h"

namespace reelnest::platform {
namespace {

[[noreturn]] void throw_publish_error(const std::filesystem::path& to) {
  throw std::system_error(errno, std::generic_category(), "cannot publish " + base::utf8_of(to));
}

// A file system that has no rename without replacing (some network and FUSE ones) still has
// hard links, which never replace either.
bool link_and_drop(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) {
      return false;
    }
    throw_publish_error(to);
  }
  ::unlink(from.c_str());
  return true;
}

void flush_descriptor_of(const std::filesystem::path& path, int flags, bool data_only) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) {
    throw std::system_error(errno, std::generic_category(), "cannot open " + base::utf8_of(path));
  }
  const int flushed = data_only ? ::fdatasync(fd) : ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (flushed != 0) {
    throw std::system_error(error, std::generic_category(), "cannot flush " + base::utf8_of(path));
  }
}

}  // namespace

void replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::rename(from, to);
}

bool publish_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno == EEXIST) {
    return false;
  }
  if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
    return link_and_drop(from, to);
  }
  throw_publish_error(to);
}

bool publish_folder(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno == EEXIST || errno == ENOTEMPTY) {
    return false;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
    throw_publish_error(to);
  }
  // No rename without replacing here: a rename would take the place of an empty folder, so
  // the name is checked first (another program may still take it in between).
  std::error_code ignored;
  if (std::filesystem::exists(to, ignored)) {
    return false;
  }
  std::filesystem::rename(from, to);
  return true;
}

void flush_folder_tree(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> folders{folder};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_directory()) {
      folders.push_back(entry.path());
    } else if (entry.is_regular_file()) {
      flush_descriptor_of(entry.path(), O_RDONLY, true);
    }
  }
  for (const std::filesystem::path& each : folders) {
    flush_descriptor_of(each, O_RDONLY | O_DIRECTORY, false);
  }
}

}  // namespace reelnest::platform
