#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace reelnest::platform {

// What tells one version of a file from the next without reading it: a file replaced by a
// rename is another file (its identity changes) even when its size and time stay the same.
struct FileStamp {
  std::uintmax_t size = 0;
  std::int64_t modified_ns = 0;
  std::uint64_t identity = 0;  // inode; 0 where the system does not give it cheaply

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at `path`; nothing when it does not exist or cannot be looked at.
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

}  // namespace reelnest::platform
