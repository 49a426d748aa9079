/*
 * Prepares a Wine prefix, runs the Windows program in it and compares what it made with the Linux
 * result. The constructor boots a prefix once and then resets its program, titles and data folders
 * each time, so a reused root starts afresh; two objects must not use one root at the same time.
 * run_cli leaves its output in a file that output() reads back.
 */
#include "wine_prefix.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <sys/xattr.h>

#include <cstdlib>

#include "core/base/constants.h"
#include "core/base/utf8_path.h"
#include "support/command_run.h"
#include "support/test_app.h"

namespace reelnest::batch::test_support {

namespace fs = std::filesystem;

std::string wine_environment(const fs::path& prefix) {
  // The final space lets a caller append the next variable or the program directly.
  return "WINEPREFIX=" + test::shell_quoted(base::utf8_of(prefix)) + " WINEDEBUG=-all ";
}

int exit_status(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

WinePrefix::WinePrefix(fs::path root, LinuxDrive linux_drive) : root_(std::move(root)) {
  // An existing drive_c counts as a booted prefix, so the boot is skipped on reuse.
  if (!fs::exists(root_ / "drive_c")) {
    // The Wine server the boot started outlives it for a while, bound to no display: a window
    // started before it ends would never show, so the boot waits for it.
    const std::string command = wine_environment(root_) + WINE +
                                " wineboot --init > /dev/null 2>&1 && " + wine_environment(root_) +
                                WINE_SERVER + " -w";
    EXPECT_EQ(exit_status(std::system(command.c_str())), 0) << "wineboot failed";
  }
  const fs::path drive_z = root_ / "dosdevices" / "z:";
  // Removes the link itself, not the root it points to, and does nothing when there is none. It
  // goes even when the drive is kept, since creating a link over an old one fails.
  fs::remove(drive_z);
  if (linux_drive == LinuxDrive::kept) {
    fs::create_directory_symlink("/", drive_z);
  }
  program_ = root_ / "drive_c" / "reelnest";
  // Without this, files of an earlier build would stay, and the copy would fail on those that
  // already exist.
  fs::remove_all(program_);
  fs::copy(REELNEST_WINDOWS_DIST, program_, fs::copy_options::recursive);
  destination_ = root_ / "drive_c" / "titles";
  fs::remove_all(destination_);
  fs::create_directories(destination_);
  for (const auto& user : fs::directory_iterator(root_ / "drive_c" / "users")) {
    fs::remove_all(user.path() / "AppData" / "Roaming" / base::APP_DATA_DIR_NAME);
  }
}

int WinePrefix::run_cli(const std::string& environment, const std::string& arguments) const {
  // The variables stand before the program, where the shell takes them as its environment. Each
  // run overwrites out.txt.
  const std::string command = wine_environment(root_) + environment + " " + WINE + " " +
                              test::shell_quoted(base::utf8_of(program_ / "reelnest-cli.exe")) +
                              " " + arguments + " > " +
                              test::shell_quoted(base::utf8_of(root_ / "out.txt")) + " 2>&1";
  return exit_status(std::system(command.c_str()));
}

std::string WinePrefix::output() const {
  return test::read_text(root_ / "out.txt");
}

fs::path WinePrefix::data_folder() const {
  // The profile Wine made for the user running the tests: the one user folder besides Public.
  for (const auto& user : fs::directory_iterator(root_ / "drive_c" / "users")) {
    if (user.path().filename() != "Public") {
      return user.path() / "AppData" / "Roaming" / base::APP_DATA_DIR_NAME;
    }
  }
  // This marks the test failed without stopping it, so the caller goes on with an empty path.
  ADD_FAILURE() << "the Wine prefix has no user profile";
  return {};
}

std::map<std::string, std::string> files_under(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = base::utf8_of(entry.path().lexically_relative(root));
    // The marker makes empty folders count too, and shows up a folder where the other side has a
    // file.
    files[name] = entry.is_regular_file() ? test::read_text(entry.path()) : "<folder>";
  }
  return files;
}

std::size_t expect_same_files(const fs::path& linux_root, const fs::path& windows_root) {
  const auto linux_files = files_under(linux_root);
  const auto windows_files = files_under(windows_root);
  for (const auto& [name, bytes] : linux_files) {
    const auto other = windows_files.find(name);
    if (other == windows_files.end()) {
      ADD_FAILURE() << "only the Linux build made " << name;
    } else {
      // Compared inside EXPECT_TRUE so that a failure names the file without printing its bytes.
      EXPECT_TRUE(other->second == bytes) << name << " differs";
    }
  }
  // Shared names were compared above; only names missing on the Linux side are left to find.
  for (const auto& [name, bytes] : windows_files) {
    if (!linux_files.contains(name)) {
      ADD_FAILURE() << "only the Windows build made " << name;
    }
  }
  return linux_files.size();
}

std::string dos_attributes(const fs::path& file) {
  char text[32];
  const ssize_t size = getxattr(file.c_str(), "user.DOSATTRIB", text, sizeof text);
  // The value comes without a closing NUL, so its size sets the length. A missing attribute, or
  // one over 32 bytes, gives -1 and an empty text.
  return size > 0 ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace reelnest::batch::test_support
