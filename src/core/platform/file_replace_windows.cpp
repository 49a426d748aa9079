/*
 * Renames files and folders through MoveFileExW, either over an existing file, with retries while
 * another program holds it, or only onto a name that is still free. GetLastError is read straight
 * after a failed move, before building the message could change it.
 */
#include <windows.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "core/base/utf8_path.h"
#include "core/platform/file_replace.h"
#include "core/platform/windows_error.h"

namespace reelnest::platform {
namespace {

constexpr int REPLACE_TRIES = 10;
constexpr std::chrono::milliseconds PAUSE_BETWEEN_TRIES{100};

// The refusals of a file that is open elsewhere, which pass once the other program lets go.
bool held_by_another_program(DWORD error) {
  // Access denied can also be a lasting refusal, such as a read-only target; it then goes through
  // all the tries before it is thrown.
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED;
}

}  // namespace

void replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  DWORD error = ERROR_SUCCESS;
  // Ten tries have nine pauses of 100 ms between them, so the waiting adds up to 0.9 s.
  for (int attempt = 0; attempt < REPLACE_TRIES; ++attempt) {
    if (attempt > 0) {
      std::this_thread::sleep_for(PAUSE_BETWEEN_TRIES);
    }
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      return;
    }
    error = ::GetLastError();
    if (!held_by_another_program(error)) {
      break;
    }
  }
  throw windows_error(error, "cannot replace " + base::utf8_of(to));
}

bool publish_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Without MOVEFILE_REPLACE_EXISTING a taken name makes the move itself fail, so no separate
  // check leaves a gap for another process.
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
    return false;
  }
  throw windows_error(error, "cannot publish " + base::utf8_of(to));
}

bool publish_folder(const std::filesystem::path& from, const std::filesystem::path& to) {
  return publish_file(from, to);
}

}  // namespace reelnest::platform
