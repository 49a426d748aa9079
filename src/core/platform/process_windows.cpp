/*
 * Starts a program from a list of UTF-8 arguments, and looks a program up in the folders on PATH.
 * The arguments are quoted into the single command line that Windows expects and then converted to
 * UTF-16. The lookup works on its own: starting a process does not go through it.
 */
#include <windows.h>

#include <string>
#include <system_error>

#include "core/base/utf8_path.h"
#include "core/platform/process.h"
#include "core/platform/windows_command_line.h"
#include "core/platform/windows_error.h"

namespace reelnest::platform {
namespace {

std::wstring path_variable() {
  // With no buffer the call answers the size including the final NUL, and the second call the
  // length without it: 5 and then 4 for a value of four characters. If PATH grew in between, the
  // length is not below the size and the result is empty.
  const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size == 0) {
    return {};
  }
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"PATH", value.data(), size);
  value.resize(length < size ? length : 0);
  return value;
}

}  // namespace

void start_detached_process(const std::filesystem::path& program,
                            const std::vector<std::string>& arguments) {
  std::wstring command_line = base::path_from_utf8(windows_command_line(arguments)).wstring();
  // A program given with its folder is started from there; a bare name is left to the
  // system's own search, which reads it from the command line's first argument.
  const bool has_folder = program.has_parent_path();
  const std::wstring application = program.wstring();
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets a mutable buffer of our own. FALSE
  // keeps our inheritable handles out of the new process.
  if (CreateProcessW(has_folder ? application.c_str() : nullptr, command_line.data(), nullptr,
                     nullptr, FALSE, 0, nullptr, nullptr, &startup, &process) == 0) {
    throw last_windows_error("cannot start " + base::utf8_of(program));
  }
  // Closing the handles does not end the process; keeping them would hold its kernel objects until
  // this program exits.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

std::optional<std::filesystem::path> find_program_on_path(std::string_view name) {
  const auto is_startable = [](const std::filesystem::path& candidate) {
    // The error code overload makes a folder that cannot be looked at count as no match instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(candidate, error);
  };
  // No extension is added, so the name must carry its own, such as .exe.
  const std::filesystem::path program = base::path_from_utf8(name);
  if (program.has_parent_path()) {
    return is_startable(program) ? std::optional(program) : std::nullopt;
  }
  const std::wstring path = path_variable();
  const std::wstring_view folders = path;
  std::size_t start = 0;
  while (start < folders.size()) {
    std::size_t end = folders.find(L';', start);
    if (end == std::wstring_view::npos) {
      end = folders.size();
    }
    std::wstring_view folder = folders.substr(start, end - start);
    // A PATH entry may be written in double quotes.
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') {
      folder = folder.substr(1, folder.size() - 2);
    }
    // An empty entry, as between two semicolons, is skipped; joined to the name it would mean the
    // current folder.
    if (!folder.empty()) {
      const std::filesystem::path candidate = std::filesystem::path(folder) / program;
      if (is_startable(candidate)) {
        return candidate;
      }
    }
    // After the last entry this passes the end of the text, which stops the loop.
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace reelnest::platform
