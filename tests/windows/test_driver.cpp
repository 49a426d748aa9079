// A small program the Windows tests start: it reads its command line as the command-line
// program does and records what it received.
//
//   reelnest_test_driver --record FILE [ARGUMENT...]   writes the arguments after FILE to FILE
//                                                      as a JSON array of UTF-8 texts
//   ... --dest FOLDER                                  also creates FOLDER and a file in it
//   reelnest_test_driver --wait-for FILE               runs until FILE exists (at most a minute)
//   reelnest_test_driver --code-page FILE              writes the ANSI code page it runs with
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/base/utf8_path.h"
#include "core/platform/system_text.h"
#include "core/store/atomic_file.h"
#include "nlohmann/json.hpp"

namespace {

namespace fs = std::filesystem;
using reelnest::base::path_from_utf8;

int record(const std::vector<std::string>& arguments) {
  const std::vector<std::string> received(arguments.begin() + 2, arguments.end());
  for (std::size_t i = 0; i + 1 < received.size(); ++i) {
    if (received[i] == "--dest") {
      const fs::path destination = path_from_utf8(received[i + 1]);
      fs::create_directories(destination);
      reelnest::store::write_file_atomically(destination / "made-here.txt", received[i + 1]);
    }
  }
  reelnest::store::write_file_atomically(path_from_utf8(arguments[1]),
                                         nlohmann::json(received).dump());
  return 0;
}

int wait_for(const fs::path& file) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!fs::exists(file) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = reelnest::platform::command_line_arguments(argc, argv);
  if (arguments.size() >= 2 && arguments[0] == "--record") {
    return record(arguments);
  }
  if (arguments.size() == 2 && arguments[0] == "--code-page") {
    reelnest::store::write_file_atomically(path_from_utf8(arguments[1]),
                                           std::to_string(::GetACP()));
    return 0;
  }
  if (arguments.size() == 2 && arguments[0] == "--wait-for") {
    return wait_for(path_from_utf8(arguments[1]));
  }
  return 2;
}
