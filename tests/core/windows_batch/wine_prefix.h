#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace reelnest::batch::test_support {

inline constexpr const char* WINE = "/usr/lib/wine/wine64";
inline constexpr const char* WINE_SERVER = "/usr/lib/wine/wineserver";

// Whether the prefix keeps drive Z:, the Linux root.
enum class LinuxDrive { removed, kept };

// A Wine prefix of its own. Without drive Z: the program can reach only what was copied into
// drive C:, the Linux fonts among what it cannot. The Windows build is copied to C:\reelnest,
// C:\titles is made empty, and the program's data folder in the profile is removed.
class WinePrefix {
 public:
  explicit WinePrefix(std::filesystem::path root, LinuxDrive linux_drive = LinuxDrive::removed);

  // Runs reelnest-cli.exe with `arguments` (already quoted for the shell); its output goes to
  // output(). Answers its exit status.
  int run_cli(const std::string& environment, const std::string& arguments) const;
  std::string output() const;

  const std::filesystem::path& root() const { return root_; }
  const std::filesystem::path& program() const { return program_; }
  const std::filesystem::path& destination() const { return destination_; }
  // The program's data folder in the profile's %APPDATA% (Wine replaces an inherited APPDATA).
  std::filesystem::path data_folder() const;

 private:
  std::filesystem::path root_;
  std::filesystem::path program_;
  std::filesystem::path destination_;
};

// "WINEPREFIX=<root> WINEDEBUG=-all ", for a command line.
std::string wine_environment(const std::filesystem::path& prefix);

// The exit status std::system's `status` carries; -1 when the command did not exit.
int exit_status(int status);

// Every file under `root` by its relative path, with its bytes ("<folder>" for a folder).
std::map<std::string, std::string> files_under(const std::filesystem::path& root);

// Fails the test for every file only one of the two folders holds, and for every file whose
// bytes differ; answers how many files the first holds.
std::size_t expect_same_files(const std::filesystem::path& linux_root,
                              const std::filesystem::path& windows_root);

// The DOS attributes Wine keeps for a file ("0x6": hidden and system); empty when it keeps none.
std::string dos_attributes(const std::filesystem::path& file);

}  // namespace reelnest::batch::test_support
