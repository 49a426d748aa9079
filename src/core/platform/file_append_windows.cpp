#include <windows.h>

#include <algorithm>
#include <memory>

#include "core/base/utf8_path.h"
#include "core/platform/file_append.h"
#include "core/platform/windows_error.h"

namespace reelnest::platform {
namespace {

struct HandleCloser {
  void operator()(void* handle) const {
    if (handle != INVALID_HANDLE_VALUE) {
      ::CloseHandle(handle);
    }
  }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

}  // namespace

void append_durably(const std::filesystem::path& path, std::string_view bytes) {
  // FILE_APPEND_DATA alone makes every write land at the end, as O_APPEND does.
  UniqueHandle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    file.release();
    throw last_windows_error("cannot open " + base::utf8_of(path));
  }
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes.data(), chunk, &written, nullptr)) {
      throw last_windows_error("cannot write " + base::utf8_of(path));
    }
    bytes.remove_prefix(written);
  }
  if (!::FlushFileBuffers(file.get())) {
    throw last_windows_error("cannot flush " + base::utf8_of(path));
  }
}

}  // namespace reelnest::platform
