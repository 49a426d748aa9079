/*
 * Turns Windows error codes into std::system_error exceptions that carry the system's own wording.
 * windows_error pairs a code with the single category object, and that category fetches the text
 * from Windows, trims its ending and converts it to UTF-8. last_windows_error does the same for
 * the calling thread's last error.
 */
#include <string_view>

#include "core/platform/windows_error.h"
#include "core/platform/windows_wide_text.h"

namespace reelnest::platform {
namespace {

// Owns the text FormatMessageW allocates, so it is freed on both return paths of message(). It
// cannot be copied, since two owners would free it twice; LocalFree accepts the null of a failed
// call.
struct LocalBuffer {
  wchar_t* text = nullptr;
  LocalBuffer() = default;
  LocalBuffer(const LocalBuffer&) = delete;
  LocalBuffer& operator=(const LocalBuffer&) = delete;
  ~LocalBuffer() { ::LocalFree(text); }
};

// The system's text ends in ".\r\n"; a message is part of a longer line.
std::wstring_view without_line_end(std::wstring_view text) {
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                           text.back() == L'.')) {
    text.remove_suffix(1);
  }
  return text;
}

class WindowsErrorCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "windows"; }

  std::string message(int code) const override {
    LocalBuffer buffer;
    // With ALLOCATE_BUFFER the function stores a pointer through this argument, hence the cast of
    // the pointer's address. IGNORE_INSERTS leaves marks such as %1 alone, as no arguments are
    // passed for them.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer.text), 0, nullptr);
    if (length == 0 || buffer.text == nullptr) {
      // The cast back to DWORD prints codes with the top bit set as unsigned: -2147467259 is shown
      // as 2147500037.
      return "Windows error " + std::to_string(static_cast<DWORD>(code));
    }
    return utf8_from_wide(without_line_end(std::wstring_view(buffer.text, length)));
  }

  // Borrows the standard library's mapping, so that an error of this category can be compared with
  // std::errc values wherever that mapping knows the code.
  std::error_condition default_error_condition(int code) const noexcept override {
    return std::system_category().default_error_condition(code);
  }
};

}  // namespace

const std::error_category& windows_error_category() noexcept {
  // Categories are compared by address, so every error has to refer to this one instance.
  static const WindowsErrorCategory CATEGORY;
  return CATEGORY;
}

std::system_error windows_error(DWORD code, const std::string& what) {
  return std::system_error(static_cast<int>(code), windows_error_category(), what);
}

std::system_error last_windows_error(const std::string& what) {
  return windows_error(::GetLastError(), what);
}

}  // namespace reelnest::platform
