#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "core/platform/platform.h"

// Windows file attributes on a Windows file system mounted by Linux. Explorer applies a folder's
// desktop.ini only when the folder is read-only or system, so a drive prepared here for Windows
// needs the same bits Windows itself would set.
namespace reelnest::platform {

// The drivers that keep Windows attributes, told apart by the file system's statfs magic.
enum class WindowsFileSystem {
  none,   // keeps no Windows attributes (ext4, btrfs, tmpfs, ...)
  ntfs,   // ntfs-3g (FUSE) or the kernel's ntfs3: the "system.ntfs_attrib_be" extended attribute
  fat,    // the kernel's vfat: the FAT attribute ioctl
  exfat,  // the kernel's exfat: the FAT attribute ioctl where the driver offers it
};
WindowsFileSystem windows_file_system_of(long statfs_magic);

// The attribute word after setting `requested` the way SetFileAttributes does: read-only,
// hidden, system, archive and the other settable bits take the requested value, the bits a
// program cannot set (directory, compressed, ...) keep their value. NTFS and FAT number the
// bits alike.
std::uint32_t windows_attributes_after_set(std::uint32_t current, FileAttributes requested);

// The FAT attribute ioctl of the kernel, replaceable because these test machines have no vfat
// driver. Each call returns 0 or an errno value.
struct FatAttributeCalls {
  std::function<int(int fd, std::uint32_t& attributes)> get;
  std::function<int(int fd, std::uint32_t attributes)> set;
};
FatAttributeCalls kernel_fat_attribute_calls();

// Sets the attributes of the open file or folder `fd` through `calls`. Returns false, changing
// nothing, when the driver has no such ioctl (an exFAT driver older than the one that added it).
// Throws std::system_error on any other failure.
bool set_fat_attributes(int fd, FileAttributes attributes, const FatAttributeCalls& calls);

// Sets the attributes through ntfs-3g's (or ntfs3's) extended attribute. Returns false,
// changing nothing, when the file system offers no such attribute. Throws std::system_error on
// any other failure (ntfs-3g lets only the owner set it).
bool set_ntfs_attributes(const std::filesystem::path& path, FileAttributes attributes);

// Sets the attributes when `path` lies on a Windows file system; does nothing on any other.
// Throws std::system_error when the file system keeps them but they cannot be set.
void set_windows_attributes(const std::filesystem::path& path, FileAttributes attributes,
                            const FatAttributeCalls& fat_calls);

}  // namespace reelnest::platform
