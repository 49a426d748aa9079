/*
 * Builds a file's stamp from one stat call, which follows symbolic links, so a link gets the stamp
 * of its target.
 */
#include <sys/stat.h>

#include "core/platform/file_stamp.h"

namespace reelnest::platform {

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  constexpr std::int64_t NANOSECONDS_PER_SECOND = 1'000'000'000;
  // A time of 5 s and 20 ns becomes 5,000,000,020.
  return FileStamp{
      .size = static_cast<std::uintmax_t>(info.st_size),
      .modified_ns = static_cast<std::int64_t>(info.st_mtim.tv_sec) * NANOSECONDS_PER_SECOND +
                     info.st_mtim.tv_nsec,
      .identity = static_cast<std::uint64_t>(info.st_ino),
  };
}

}  // namespace reelnest::platform
