#include <windows.h>

#include "core/platform/file_append.h"
#include "core/platform/windows_file_writes.h"

namespace reelnest::platform {

void append_durably(const std::filesystem::path& path, std::string_view bytes) {
  // FILE_APPEND_DATA alone makes every write land at the end, as O_APPEND does.
  write_and_flush(path, FILE_APPEND_DATA, FILE_SHARE_READ, OPEN_ALWAYS, bytes);
}

}  // namespace reelnest::platform
