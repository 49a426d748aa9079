/*
 * Builds a file's stamp from one attribute query by path; a failed query gives no stamp.
 */
#include <windows.h>

#include "core/platform/file_stamp.h"

namespace reelnest::platform {

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info)) {
    return std::nullopt;
  }
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // High 1 and low 5 give 4,294,967,301.
  const auto wide = [](DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
  };
  // The write time counts 100-nanosecond steps.
  return FileStamp{
      .size = wide(info.nFileSizeHigh, info.nFileSizeLow),
      .modified_ns = static_cast<std::int64_t>(
          wide(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime) * 100),
      .identity = 0,
  };
}

}  // namespace reelnest::platform
