/*
 * Reads the command line and environment variables in their UTF-16 forms and returns them as
 * UTF-8, and fills buffers with random bytes from the system's generator.
 */
#include <windows.h>
// after windows.h
#include <bcrypt.h>
#include <shellapi.h>

#include <memory>
#include <system_error>

#include "core/platform/system_text.h"
#include "core/platform/windows_error.h"
#include "core/platform/windows_wide_text.h"

namespace reelnest::platform {
namespace {

// CommandLineToArgvW returns the pointers and their strings as one block, so a single free
// releases them all. The leading :: reaches the Windows function, which this type's name hides.
struct LocalFree {
  void operator()(wchar_t** block) const noexcept { ::LocalFree(block); }
};

}  // namespace

std::vector<std::string> command_line_arguments(int /*argc*/, char** /*argv*/) {
  int count = 0;
  const std::unique_ptr<wchar_t*, LocalFree> arguments(
      ::CommandLineToArgvW(::GetCommandLineW(), &count));
  if (!arguments) {
    throw last_windows_error("cannot read the command line");
  }
  std::vector<std::string> result;
  // Index 0 is the program's own name.
  for (int i = 1; i < count; ++i) {
    result.push_back(utf8_from_wide(arguments.get()[i]));
  }
  return result;
}

std::optional<std::string> environment_variable(const char* name) {
  const std::wstring wide_name = wide_from_utf8(name);
  std::wstring value(64, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD length = ::GetEnvironmentVariableW(wide_name.c_str(), value.data(),
                                                   static_cast<DWORD>(value.size()));
    if (length == 0) {
      // An empty variable also gives length 0, and only the error code, cleared before the call,
      // tells it from a missing one.
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
        return std::nullopt;
      }
      return std::string();
    }
    // A value that fits gives its length without the NUL, so 63 characters fit the first buffer,
    // while 64 answer 65 and need another round. The loop also covers a variable that grows
    // between calls.
    if (length < value.size()) {
      value.resize(length);
      return utf8_from_wide(value);
    }
    value.resize(length);  // the size it needs, with the final NUL
  }
}

void fill_random_bytes(std::span<unsigned char> bytes) {
  // The null algorithm handle is allowed only together with this flag, which picks the system's
  // preferred generator.
  const NTSTATUS status = ::BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                            BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (status != 0) {
    throw windows_error(static_cast<DWORD>(status), "no random bytes");
  }
}

}  // namespace reelnest::platform
