/*
 * Tests the helpers an update relies on: finding the running program, telling whether a package
 * manager owns it, and putting a new program in its place. The first two are checked on Windows
 * and elsewhere with different expectations. The ReplaceExecutable fixture lays an old program and
 * a downloaded release side by side in a temporary folder, and its tests compare contents,
 * permissions, times and the number of files afterwards.
 */
#include "core/platform/executable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/file_time.h"
#include "support/temp_dir.h"
#include "support/test_app.h"

namespace reelnest::platform {
namespace {

namespace fs = std::filesystem;

TEST(RunningExecutable, IsThisTestProgram) {
  const fs::path path = running_executable_path();
  EXPECT_TRUE(path.is_absolute());
#ifdef _WIN32
  EXPECT_EQ(path.filename(), "core_update_tests.exe");
  EXPECT_EQ(executable_suffix(), ".exe");
#else
  EXPECT_EQ(path.filename(), "core_update_tests");
  EXPECT_EQ(executable_suffix(), "");
#endif
}

TEST(RunningExecutable, OnlyFilesUnderUsrBelongToThePackageManager) {
  struct Case {
    const char* path;
    bool managed;
  };
  // Paths are compared by whole folder names after ".." is resolved: "/usr/bin/../local/bin"
  // counts as /usr/local, and "/usrdata" is not under /usr.
  const Case cases[] = {
      {"/usr/bin/reelnest", true},        {"/usr/games/reelnest", true},
      {"/usr/local/bin/reelnest", false}, {"/usr/bin/../local/bin/reelnest", false},
      {"/opt/reelnest/reelnest", false},  {"/home/user/Reelnest/reelnest", false},
      {"/usrdata/reelnest", false},
  };
#ifdef _WIN32
  // No package manager owns a Windows program's file, wherever it lies.
  for (const Case& c : cases) {
    EXPECT_FALSE(installed_by_package_manager(c.path)) << c.path;
  }
  EXPECT_TRUE(file_names_ignore_case());
#else
  for (const Case& c : cases) {
    EXPECT_EQ(installed_by_package_manager(c.path), c.managed) << c.path;
  }
  EXPECT_FALSE(file_names_ignore_case());
#endif
}

class ReplaceExecutable : public ::testing::Test {
 protected:
  // The two files differ in text, permission bits and time, so a test can tell which file each
  // property came from. The time is set last because writing changes it.
  void SetUp() override {
    test::write_text(program_, "old program");
    fs::permissions(program_, fs::perms(0751));
    test::write_text(release_, "new program");
    fs::permissions(release_, fs::perms(0644));
    test::set_modification_time(release_, release_time_);
  }
  // Declared before the paths, which are built from it as members are initialised in order.
  test::TempDir dir_;
  const fs::path program_ = dir_.path() / "reelnest";
  const fs::path release_ = dir_.path() / "update_temp-reelnest";
  const fs::file_time_type release_time_ =
      fs::file_time_type::clock::now() - std::chrono::hours(48);
};

TEST_F(ReplaceExecutable, RenamesACopyOverTheProgramKeepingItsBitsAndTheNewTimes) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows renames the running file aside instead: tests/windows/update_test.cpp";
#endif
  // The open stream stays with the old file after a rename gives its name to the new one, so it
  // can still read the old text below.
  std::ifstream running(program_, std::ios::binary);  // as if the program were running
  replace_executable(release_, program_);

  EXPECT_EQ(test::read_text(program_), "new program");
  EXPECT_EQ(fs::status(program_).permissions() & fs::perms::all, fs::perms(0751));
  EXPECT_EQ(fs::last_write_time(program_), release_time_);
  EXPECT_EQ(test::read_text(release_), "new program") << "the release file is copied, not moved";
  const std::string still_running{std::istreambuf_iterator<char>(running), {}};
  EXPECT_EQ(still_running, "old program") << "the running file is never written in place";
  // Two entries, program and release, mean that no temporary copy is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 2);
}

TEST_F(ReplaceExecutable, AFailureLeavesTheProgramAndNoTemporaryFile) {
  EXPECT_THROW(replace_executable(dir_.path() / "missing", program_), std::system_error);
  // Here the release exists but the program to replace does not; the count below shows that none
  // was created.
  EXPECT_THROW(replace_executable(release_, dir_.path() / "no-program"), std::system_error);
  EXPECT_EQ(test::read_text(program_), "old program");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace reelnest::platform
