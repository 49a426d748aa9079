/*
 * Gives the Windows tests a scratch folder with a non-ASCII name and a way to start the driver and
 * learn which arguments reached it. The driver runs detached, so its answer comes back through a
 * JSON file: a random name is chosen, the process is started, and the file is awaited and parsed.
 */
#include "windows_test_folder.h"

#include <windows.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "core/base/utf8_path.h"
#include "core/platform/executable.h"
#include "core/platform/process.h"
#include "core/platform/system_text.h"
#include "core/store/atomic_file.h"
#include "nlohmann/json.hpp"

namespace reelnest::windows_test {

namespace fs = std::filesystem;

PersianFolder::PersianFolder() {
  unsigned char random[8];
  platform::fill_random_bytes(random);
  std::string name = "ریل‌نست-آزمون-";
  // Each byte becomes two hex digits, high half first: 0xA7 gives "a7". Eight bytes make 16
  // digits, which keeps folders of parallel or repeated runs apart.
  for (const unsigned char byte : random) {
    name += "0123456789abcdef"[byte >> 4];
    name += "0123456789abcdef"[byte & 0x0F];
  }
  path_ = fs::temp_directory_path() / base::path_from_utf8(name);
  fs::create_directories(path_);
}

PersianFolder::~PersianFolder() {
  // The error code overloads keep the destructor from throwing. If something is still open, the
  // folder is left behind without a message.
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(path_, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    ::SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  ::SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
  fs::remove_all(path_, error);
}

fs::path test_driver() {
  // The driver must be built into the same folder as the test program.
  return platform::running_executable_path().parent_path() / "reelnest_test_driver.exe";
}

bool wait_for_file(const fs::path& file, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::vector<std::string> arguments_received_by_driver(const fs::path& folder,
                                                      const std::vector<std::string>& arguments) {
  unsigned char random[4];
  platform::fill_random_bytes(random);
  // Three of the random bytes form one number: 1, 2 and 3 give 1 + 512 + 196608 = 197121. A new
  // name for each call keeps an earlier answer from being taken for this one.
  const fs::path record =
      folder /
      ("received-" + std::to_string(random[0] | random[1] << 8 | random[2] << 16) + ".json");
  std::vector<std::string> command = {base::utf8_of(test_driver()), "--record",
                                      base::utf8_of(record)};
  command.insert(command.end(), arguments.begin(), arguments.end());
  platform::start_detached_process(test_driver(), command);
  // The driver writes this file atomically and as its last step, so once it exists it can be
  // parsed, and a folder asked for with --dest has been made.
  if (!wait_for_file(record)) {
    throw std::runtime_error("the driver wrote nothing");
  }
  return nlohmann::json::parse(store::read_whole_file(record)).get<std::vector<std::string>>();
}

// If the attributes can't be read, the result is INVALID_FILE_ATTRIBUTES, which has every bit set,
// so one set bit does not prove that the path exists.
unsigned long file_attributes(const fs::path& path) {
  return ::GetFileAttributesW(path.c_str());
}

}  // namespace reelnest::windows_test
