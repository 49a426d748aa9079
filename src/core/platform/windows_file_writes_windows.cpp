/*
 * Writes a block of bytes to a file through the Win32 API and forces it to the disk before
 * returning. The handle is held by a unique_ptr, so it is closed on the normal path and when a
 * write or flush throws.
 */
#include <algorithm>
#include <memory>

#include "core/base/utf8_path.h"
#include "core/platform/windows_error.h"
#include "core/platform/windows_file_writes.h"

namespace reelnest::platform {
namespace {

struct HandleCloser {
  void operator()(HANDLE handle) const noexcept { ::CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

}  // namespace

void write_and_flush(const std::filesystem::path& path, DWORD access, DWORD share,
                     DWORD disposition, std::string_view bytes) {
  UniqueHandle file(::CreateFileW(path.c_str(), access, share, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, which is not null, so the pointer would
  // pass it to CloseHandle unless it is released first.
  if (file.get() == INVALID_HANDLE_VALUE) {
    file.release();
    throw last_windows_error("cannot open " + base::utf8_of(path));
  }
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit length, so large data goes out in pieces of at most 1 GiB; 2.5 GiB
    // takes at least three calls.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes.data(), chunk, &written, nullptr)) {
      throw last_windows_error("cannot write " + base::utf8_of(path));
    }
    // Advances by what was really written, so a short write continues with the remainder.
    bytes.remove_prefix(written);
  }
  if (!::FlushFileBuffers(file.get())) {
    throw last_windows_error("cannot flush " + base::utf8_of(path));
  }
}

}  // namespace reelnest::platform
