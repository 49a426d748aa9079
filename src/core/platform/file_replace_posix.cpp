#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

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

}  // namespace reelnest::platform
