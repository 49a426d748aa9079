#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Helpers of the Windows tests.
namespace reelnest::windows_test {

// A fresh folder with a Persian name under the temporary directory, removed with everything in
// it (attributes that would stop the removal are cleared first).
class PersianFolder {
 public:
  PersianFolder();
  PersianFolder(const PersianFolder&) = delete;
  PersianFolder& operator=(const PersianFolder&) = delete;
  ~PersianFolder();

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The driver program built beside the tests (test_driver.cpp).
std::filesystem::path test_driver();

// Starts the driver through the hand-off's process start with `arguments` after "--record" and
// a file, and returns the arguments it received, as it wrote them to that file.
std::vector<std::string> arguments_received_by_driver(const std::filesystem::path& folder,
                                                      const std::vector<std::string>& arguments);

// Waits up to `seconds` for `file` to exist.
bool wait_for_file(const std::filesystem::path& file, int seconds = 30);

unsigned long file_attributes(const std::filesystem::path& path);

}  // namespace reelnest::windows_test
