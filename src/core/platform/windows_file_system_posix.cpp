/*
 * Sets Windows file attributes from Linux on volumes that keep them. set_windows_attributes asks
 * statfs for the file system's magic number and picks a route from it: the extended attribute by
 * path for NTFS, an ioctl on an open descriptor for FAT and exFAT, nothing for the rest. Both
 * routes read the current attribute word first, merge the request into it with
 * windows_attributes_after_set and write the result back, so that bits a program cannot set
 * survive. Each route returns false when the driver lacks the interface and throws
 * std::system_error on other failures.
 */
#include "core/platform/windows_file_system_posix.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <sys/xattr.h>

#include <array>
#include <cerrno>
#include <string>
#include <system_error>

#include "core/base/utf8_path.h"
#include "core/platform/posix_file_descriptor.h"

namespace reelnest::platform {
namespace {

// The old kernel ntfs driver's magic, and the one ntfs3 reports.
constexpr long NTFS_MAGIC = 0x5346544e;
constexpr long NTFS3_MAGIC = 0x7366746e;

// READONLY, HIDDEN, SYSTEM, ARCHIVE, TEMPORARY, OFFLINE, NOT_CONTENT_INDEXED.
constexpr std::uint32_t SETTABLE_BITS = 0x1 | 0x2 | 0x4 | 0x20 | 0x100 | 0x1000 | 0x2000;

// ntfs-3g's attribute word, in big-endian byte order whatever the processor's.
constexpr const char* NTFS_ATTRIBUTE_NAME = "system.ntfs_attrib_be";

[[noreturn]] void throw_error(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

// ENODATA is what getxattr gives for an attribute that is not there, and ENOTTY is an ioctl the
// driver does not know. These mean "not offered here" rather than a failed attempt.
bool unsupported(int error) {
  return error == ENOTSUP || error == EOPNOTSUPP || error == ENODATA || error == ENOTTY;
}

}  // namespace

// The FUSE magic is shared by every FUSE file system, so ntfs is only provisional for it; reading
// the attribute in set_ntfs_attributes settles the matter.
WindowsFileSystem windows_file_system_of(long statfs_magic) {
  switch (statfs_magic) {
    case FUSE_SUPER_MAGIC:
    case NTFS_MAGIC:
    case NTFS3_MAGIC:
      return WindowsFileSystem::ntfs;
    case MSDOS_SUPER_MAGIC:
      return WindowsFileSystem::fat;
    case EXFAT_SUPER_MAGIC:
      return WindowsFileSystem::exfat;
    default:
      return WindowsFileSystem::none;
  }
}

std::uint32_t windows_attributes_after_set(std::uint32_t current, FileAttributes requested) {
  // Clears all settable bits before adding the requested ones, so a settable bit left out of the
  // request is switched off. With current 0x30 (directory and archive) and a request of 0x5, the
  // result is 0x15: directory stays, archive goes. The request is not masked, so it must hold
  // settable bits only.
  return (current & ~SETTABLE_BITS) | static_cast<std::uint32_t>(requested);
}

FatAttributeCalls kernel_fat_attribute_calls() {
  return {[](int fd, std::uint32_t& attributes) {
            return ::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0 ? 0 : errno;
          },
          [](int fd, std::uint32_t attributes) {
            return ::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &attributes) == 0 ? 0 : errno;
          }};
}

bool set_fat_attributes(int fd, FileAttributes attributes, const FatAttributeCalls& calls) {
  std::uint32_t current = 0;
  // ENOTTY counts as "no such ioctl" only here, before anything has been written. Once the read
  // has worked, every error of the write is thrown.
  if (const int error = calls.get(fd, current); error != 0) {
    if (error == ENOTTY) {
      return false;
    }
    throw_error(error, "cannot read the FAT attributes");
  }
  if (const int error = calls.set(fd, windows_attributes_after_set(current, attributes));
      error != 0) {
    throw_error(error, "cannot set the FAT attributes");
  }
  return true;
}

bool set_ntfs_attributes(const std::filesystem::path& path, FileAttributes attributes) {
  std::array<unsigned char, 4> word{};
  const ssize_t size = ::getxattr(path.c_str(), NTFS_ATTRIBUTE_NAME, word.data(), word.size());
  if (size < 0 && unsupported(errno)) {
    return false;
  }
  // Exactly four bytes are expected. A shorter value is a successful call that leaves errno
  // meaningless, so EIO stands in for it; a longer one makes getxattr itself fail with ERANGE.
  if (size != static_cast<ssize_t>(word.size())) {
    throw_error(size < 0 ? errno : EIO,
                "cannot read the NTFS attributes of " + base::utf8_of(path));
  }
  std::uint32_t current = 0;
  // The first byte is the most significant: 00 00 00 15 becomes 0x15 on any processor. The loop
  // after the merge reverses this, shifting by 24, 16, 8 and 0 bits.
  for (const unsigned char byte : word) {
    current = (current << 8) | byte;
  }
  const std::uint32_t next = windows_attributes_after_set(current, attributes);
  for (std::size_t i = 0; i < word.size(); ++i) {
    word[i] = static_cast<unsigned char>(next >> (8 * (word.size() - 1 - i)));
  }
  if (::setxattr(path.c_str(), NTFS_ATTRIBUTE_NAME, word.data(), word.size(), 0) != 0) {
    throw_error(errno, "cannot set the NTFS attributes of " + base::utf8_of(path));
  }
  return true;
}

void set_windows_attributes(const std::filesystem::path& path, FileAttributes attributes,
                            const FatAttributeCalls& fat_calls) {
  struct statfs info {};
  if (::statfs(path.c_str(), &info) != 0) {
    throw_error(errno, "cannot read the file system of " + base::utf8_of(path));
  }
  switch (windows_file_system_of(static_cast<long>(info.f_type))) {
    case WindowsFileSystem::none:
      return;
    case WindowsFileSystem::ntfs:
      // FUSE serves other file systems too; those offer no attribute and are left alone.
      set_ntfs_attributes(path, attributes);
      return;
    case WindowsFileSystem::fat:
    case WindowsFileSystem::exfat: {
      // O_RDONLY opens folders too, which cannot be opened for writing. O_NOFOLLOW makes open fail
      // when the last part of the path is a symbolic link, instead of changing the link's target.
      FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
      if (fd.get() < 0) {
        throw_error(errno, "cannot open " + base::utf8_of(path));
      }
      // The result is dropped: a driver without the ioctl leaves the file as it was, and the
      // caller gets no error.
      set_fat_attributes(fd.get(), attributes, fat_calls);
      return;
    }
  }
}

}  // namespace reelnest::platform
