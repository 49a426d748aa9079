#include <windows.h>

#include "core/base/utf8_path.h"
#include "core/platform/durable_folder.h"
#include "core/platform/file_replace.h"
#include "core/platform/windows_error.h"

namespace reelnest::platform {
namespace {

class WindowsFileSteps final : public FileSystemSteps {
 public:
  void flush_file_data(const std::filesystem::path& file) override {
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_ACCESS_DENIED) {
        return;  // a read-only file cannot be opened to be flushed; the system writes it in time
      }
      throw windows_error(error, "cannot open " + base::utf8_of(file));
    }
    const bool flushed = ::FlushFileBuffers(handle) != 0;
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    if (!flushed) {
      throw windows_error(error, "cannot flush " + base::utf8_of(file));
    }
  }
  // NTFS writes a folder's entries through its own journal, in order.
  void sync_folder(const std::filesystem::path&) override {}
  void rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    replace_file(from, to);
  }
};

}  // namespace

FileSystemSteps& system_file_steps() {
  // Stateless: one instance serves every thread.
  static WindowsFileSteps steps;
  return steps;
}

}  // namespace reelnest::platform
