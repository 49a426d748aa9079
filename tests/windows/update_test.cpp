/*
 * Exercises program replacement and file naming against real Windows files, inside a temporary
 * folder that goes away with each test. Small text contents such as "window 2" stand in for
 * executables, so reading a file back tells which version sits there. The replacement tests share
 * a fixture that installs version 1, then pass release files through the updater with the
 * platform's own replace function. The last test compares what the system itself accepts as a
 * folder name before and after sanitizing.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/base/file_name.h"
#include "core/base/utf8_path.h"
#include "core/platform/executable.h"
#include "core/update/program_replacement.h"
#include "core/update/release_program.h"
#include "windows_test_folder.h"

namespace reelnest::windows_test {
namespace {

namespace fs = std::filesystem;

void write_bytes(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  // The stream is a temporary, so the file is flushed and closed when this statement ends and no
  // handle blocks a later rename.
  std::ofstream(file, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, so a missing backup fails its comparison.
std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

update::ProgramNaming windows_naming() {
  return {.suffix = std::string(platform::executable_suffix()),
          .ignore_case = platform::file_names_ignore_case()};
}

TEST(Update, TheArchivesProgramsAreKnownByTheirNamesInAnyCase) {
  PersianFolder folder;
  const fs::path extracted = folder.path() / "update_temp";
  write_bytes(extracted / "a-tool.exe", "tool");
  write_bytes(extracted / "bin" / "REELNEST-CLI.EXE", "cli");
  write_bytes(extracted / "bin" / "Reelnest.Exe", "window");
  // No extracted file bears the name in the last argument, yet the window program must still be
  // found.
  const update::ReleasePrograms programs =
      update::find_release_programs(extracted, windows_naming(), "reelnest (1).exe");
  ASSERT_TRUE(programs.window && programs.cli);
  EXPECT_EQ(read_bytes(*programs.window), "window");
  EXPECT_EQ(read_bytes(*programs.cli), "cli");
}

// The window and the command-line program as an installation holds them, the window under a
// name the user gave it, and the release files that replace them.
class ReplacePrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    write_bytes(window_, "window 1");
    write_bytes(cli_, "cli 1");
  }
  void install(const std::string& version) {
    write_bytes(release_ / "reelnest.exe", "window " + version);
    write_bytes(release_ / "reelnest-cli.exe", "cli " + version);
    update::replace_programs(
        {{release_ / "reelnest-cli.exe", cli_}, {release_ / "reelnest.exe", window_}},
        platform::replace_executable);
  }
  // Must stay the first member: the paths below are initialised from it in declaration order.
  PersianFolder folder_;
  const fs::path window_ = folder_.path() / "REELNEST.EXE";
  const fs::path cli_ = folder_.path() / "reelnest-cli.exe";
  const fs::path release_ = folder_.path() / "update_temp";
};

TEST_F(ReplacePrograms, BothAreReplacedAndALaterInstallReplacesTheirBackups) {
  install("2");
  // The backups already hold version 1 here, so this install has to overwrite them with version 2.
  install("3");
  EXPECT_EQ(read_bytes(window_), "window 3");
  EXPECT_EQ(read_bytes(cli_), "cli 3");
  EXPECT_EQ(read_bytes(update::backup_path(window_)), "window 2");
  EXPECT_EQ(read_bytes(update::backup_path(cli_)), "cli 2");
}

TEST_F(ReplacePrograms, AWindowThatCannotBeMovedAsideLeavesBothAsTheyWere) {
  // Held open without leave to rename, as a virus scanner holds a file it reads.
  const HANDLE held = ::CreateFileW(window_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // The handle shares reading but not deletion, which Windows requires for a rename. EXPECT rather
  // than ASSERT lets the test go on to close the handle.
  EXPECT_THROW(install("2"), std::system_error);
  ::CloseHandle(held);
  EXPECT_EQ(read_bytes(window_), "window 1");
  EXPECT_EQ(read_bytes(cli_), "cli 1");
  // Program and backup both hold "cli 1", so restoring must not use up the backup.
  EXPECT_EQ(read_bytes(update::backup_path(cli_)), "cli 1");
}

TEST(FileNames, ATitleWithATabOrALineBreakMakesItsFolder) {
  PersianFolder folder;
  const std::string title = "Inception\t(2010)\nتلقین\r";
  const fs::path raw = folder.path() / base::path_from_utf8(title);
  EXPECT_FALSE(::CreateDirectoryW(raw.c_str(), nullptr)) << "the system refuses such a name";
  const fs::path made = folder.path() / base::path_from_utf8(base::sanitize_filename(title));
  ASSERT_TRUE(::CreateDirectoryW(made.c_str(), nullptr)) << ::GetLastError();
  // The tab and the line feed each become a space, while the trailing carriage return leaves
  // nothing behind.
  EXPECT_EQ(base::utf8_of(made.filename()), "Inception (2010) تلقین");
}

}  // namespace
}  // namespace reelnest::windows_test
