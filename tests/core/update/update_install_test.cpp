/*
 * Checks how a downloaded archive replaces the installed program: which file is chosen from it,
 * how backups are made, and what remains after each kind of failure. A test writes a zip to the
 * place where a download would be and runs the installation on it. Failures before the program is
 * touched remove the archive and the extracted files, while a failed replacement keeps the archive
 * and the backup. InstallBoth adds a command-line program beside the window, and the two must
 * change together or not at all when the archive holds both. The replace function in the target
 * lets tests make single steps fail.
 */
#include "core/update/update_install.h"

#include <gtest/gtest.h>

#include <system_error>

#include "core/base/utf8_path.h"
#include "support/file_time.h"
#include "update_fixture.h"

namespace reelnest::update {
namespace {

using Kind = test::ZipEntry::Kind;
using test::UiCall;

class Install : public UpdateFixture {
 protected:
  std::filesystem::path archive() const { return archive_file("6.5.3"); }
  std::filesystem::path extraction() const { return app_.app_data_dir() / "update_temp"; }
  std::filesystem::path backup() const { return program_dir_.path() / "reelnest.backup"; }
  // Writes the archive afresh on every call, because an installation may have removed the one
  // before.
  bool install(const std::vector<test::ZipEntry>& entries) {
    test::write_zip(archive(), entries);
    return install_update(services(), archive());
  }
  // Whole seconds: mingw-w64's C library reads file times to the second.
  const std::filesystem::file_time_type old_time_ = std::chrono::floor<std::chrono::seconds>(
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 30));
  // Gives the old program a time thirty days back, so its age can be told from that of a file
  // written during the test.
  void SetUp() override { test::set_modification_time(program(), old_time_); }
};

TEST_F(Install, TheProgramIsReplacedWithABackupAndTheDownloadsAreCleanedUp) {
  test::write_text(backup(), "an older backup");
  // The older backup is in place beforehand to show that it is overwritten and does not block the
  // installation.
  ASSERT_TRUE(install({{"readme.txt", "notes"}, {"reelnest", "new program"}}));

  EXPECT_EQ(test::read_text(program()), "new program");
#ifndef _WIN32  // Windows keeps no executable bit
  // The result must carry the mode of the replaced program, 0755. Taking over the mode of the
  // extracted file would leave a program that cannot be started.
  const auto permissions = std::filesystem::status(program()).permissions();
  EXPECT_EQ(permissions & std::filesystem::perms::all, std::filesystem::perms(0755))
      << "the executable bit stays although the archive's file had none";
#endif
  EXPECT_EQ(test::read_text(backup()), "old program");
  // The backup keeps the time of the old program, while the installed file must not inherit it.
  EXPECT_EQ(std::filesystem::last_write_time(backup()), old_time_);
  EXPECT_NE(std::filesystem::last_write_time(program()), old_time_);
  EXPECT_FALSE(std::filesystem::exists(archive()));
  EXPECT_FALSE(std::filesystem::exists(extraction()));
  EXPECT_EQ(ui_.calls(),
            (std::vector<UiCall>{
                {"info", "آپدیت کامل", "آپدیت با موفقیت نصب شد. برنامه را مجدداً اجرا کنید."}}));
}

TEST_F(Install, TheFirstProgramOfTheWalkWinsAndTopLevelFilesComeBeforeSubfolders) {
  struct Case {
    std::vector<test::ZipEntry> entries;
    const char* installed;
  };
  // Many subfolders, so that a walk descending before it finishes the top folder's files would
  // meet one of them first whatever order the file system lists them in.
  std::vector<test::ZipEntry> crowded;
  // Twenty folders, a to t, each hold a candidate, and the right one is added to the archive last.
  // Neither the order in the archive nor the names can make it win, only its place at the top.
  for (char folder = 'a'; folder <= 't'; ++folder) {
    crowded.push_back({std::string(1, folder) + "/reelnest", "nested"});
  }
  crowded.push_back({"reelnest", "top"});
  const std::vector<Case> cases = {
      {{{"Reelnest-6.5.3/bin/reelnest", "nested"}, {"Reelnest-6.5.3/readme.txt", "x"}}, "nested"},
      {crowded, "top"},
  };
  for (const Case& c : cases) {
    // Starts every round without an extraction folder, so a file from the previous archive cannot
    // be found by the walk.
    std::filesystem::remove_all(extraction());
    ASSERT_TRUE(install(c.entries));
    EXPECT_EQ(test::read_text(program()), c.installed);
  }
}

TEST_F(Install, CaseSensitiveNamesTakeOnlyTheLowerCaseSuffix) {
  target_.executable = program_dir_.path() / "app.exe";
  target_.naming = {.suffix = ".exe", .ignore_case = false};
  test::write_text(target_.executable, "old app");
  // APP.EXE matches the running name apart from its case, yet the suffix must fit exactly, so the
  // walk goes on to Release.exe in the subfolder. That file's own name does not matter, and it is
  // installed under the name of the running program.
  ASSERT_TRUE(install({{"APP.EXE", "upper"}, {"bin/Release.exe", "release"}}));
  EXPECT_EQ(test::read_text(target_.executable), "release");
  EXPECT_EQ(test::read_text(program_dir_.path() / "app.exe.backup"), "old app");

  // Neither name ends in the lower-case suffix, so the installation is refused and the result of
  // the first one stays.
  EXPECT_FALSE(install({{"APP.EXE", "upper"}, {"reelnest", "linux"}}));
  EXPECT_EQ(test::read_text(target_.executable), "release");
}

// Windows names: the window is found by its release name in any case, whatever the running
// file is called, and the command-line program is never installed over it.
TEST_F(Install, TheWindowIsTakenByItsIdentityWhateverTheRunningFileIsCalled) {
  target_.naming = {.suffix = ".exe", .ignore_case = true};
  // The window has to be picked beside a command-line program and another tool, then in a
  // subfolder with other capitals, and last under a name that carries the version. Each archive is
  // tried against each running name, twelve installations in all.
  const std::vector<std::vector<test::ZipEntry>> archives = {
      {{"reelnest-cli.exe", "cli"}, {"a-tool.exe", "tool"}, {"reelnest.exe", "window"}},
      {{"bin/REELNEST-CLI.EXE", "cli"}, {"bin/Reelnest.EXE", "window"}},
      {{"Reelnest-CLI.exe", "cli"}, {"Reelnest-6.5.3.exe", "window"}},
  };
  for (const char* running : {"reelnest.exe", "Reelnest.exe", "REELNEST.EXE", "reelnest (1).exe"}) {
    for (const std::vector<test::ZipEntry>& archive_entries : archives) {
      target_.executable = program_dir_.path() / running;
      test::write_text(target_.executable, "old window");
      std::filesystem::remove_all(extraction());
      ASSERT_TRUE(install(archive_entries)) << running;
      EXPECT_EQ(test::read_text(target_.executable), "window") << running;
      // Some of the running names differ only in case and are one file where the file system
      // ignores case. Removing it lets each round start with its own file.
      std::filesystem::remove(target_.executable);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(program_dir_.path() / "reelnest-cli.exe"))
      << "no command-line program is added where there was none";
}

TEST_F(Install, AnArchiveWithOnlyTheCommandLineProgramIsRefused) {
  target_.executable = program_dir_.path() / "Reelnest.exe";
  target_.naming = {.suffix = ".exe", .ignore_case = true};
  test::write_text(target_.executable, "old window");
  // The name has the right suffix and starts like the window's, but must not be taken as a
  // substitute. The outcome is the same as for an archive that holds no program at all.
  EXPECT_FALSE(install({{"bin/Reelnest-Cli.exe", "cli"}}));
  EXPECT_EQ(test::read_text(target_.executable), "old window");
  EXPECT_EQ(log_messages_at(app_, "WARNING"),
            std::vector<std::string>{"فایل اجرایی برنامه در آرشیو آپدیت پیدا نشد"});
}

class InstallBoth : public Install {
 protected:
  // Replaces the SetUp of Install without calling it, so no old file time is set here. The
  // executable is assigned first because window() reads it from the target.
  void SetUp() override {
    target_.executable = program_dir_.path() / "Reelnest.exe";
    target_.naming = {.suffix = ".exe", .ignore_case = true};
    test::write_text(window(), "old window");
    test::write_text(cli(), "old cli");
  }
  std::filesystem::path window() const { return target_.executable; }
  std::filesystem::path cli() const { return program_dir_.path() / "reelnest-cli.exe"; }
};

TEST_F(InstallBoth, TheWindowAndTheCommandLineProgramAreReplacedTogetherEachWithItsBackup) {
  ASSERT_TRUE(install({{"bin/reelnest-cli.exe", "cli 2"}, {"bin/reelnest.exe", "window 2"}}));
  EXPECT_EQ(test::read_text(window()), "window 2");
  EXPECT_EQ(test::read_text(cli()), "cli 2");
  EXPECT_EQ(test::read_text(backup_path(window())), "old window");
  EXPECT_EQ(test::read_text(backup_path(cli())), "old cli");
  // A later install replaces the older backups.
  ASSERT_TRUE(install({{"reelnest-cli.exe", "cli 3"}, {"reelnest.exe", "window 3"}}));
  EXPECT_EQ(test::read_text(window()), "window 3");
  EXPECT_EQ(test::read_text(cli()), "cli 3");
  EXPECT_EQ(test::read_text(backup_path(window())), "window 2");
  EXPECT_EQ(test::read_text(backup_path(cli())), "cli 2");
  // No half-written backup may be left beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(program_dir_.path() / "Reelnest.exe.backup.part"));
}

TEST_F(InstallBoth, WhenTheWindowCannotBeReplacedTheCommandLineProgramIsPutBack) {
  target_.replace = [this](const std::filesystem::path& new_file,
                           const std::filesystem::path& executable) {
    // Only the window fails; any other file goes through the real replacement. The command-line
    // program has already been exchanged by then and must be restored, or the two would be of
    // different versions.
    if (executable == window()) {
      throw std::system_error(std::make_error_code(std::errc::text_file_busy), "window busy");
    }
    platform::replace_executable(new_file, executable);
  };
  EXPECT_FALSE(install({{"reelnest-cli.exe", "cli 2"}, {"reelnest.exe", "window 2"}}));
  EXPECT_EQ(test::read_text(window()), "old window");
  EXPECT_EQ(test::read_text(cli()), "old cli");
  // Restoring does not use up the backup, and the archive stays as well.
  EXPECT_EQ(test::read_text(backup_path(cli())), "old cli");
  EXPECT_TRUE(std::filesystem::exists(archive()));
  const auto errors = log_messages_at(app_, "ERROR");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("خطا در نصب آپدیت: window busy")) << errors[0];
  EXPECT_TRUE(ui_.calls().empty());
}

TEST_F(InstallBoth, AProgramThatCannotBePutBackIsNamedInTheError) {
  int calls = 0;
  target_.replace = [&calls](const std::filesystem::path& new_file,
                             const std::filesystem::path& executable) {
    // The first call exchanges the command-line program, the second fails on the window, and the
    // third fails while putting the first one back. Restoring thus runs through the same replace
    // function.
    if (++calls > 1) {
      throw std::system_error(std::make_error_code(std::errc::text_file_busy), "busy");
    }
    platform::replace_executable(new_file, executable);
  };
  EXPECT_FALSE(install({{"reelnest-cli.exe", "cli 2"}, {"reelnest.exe", "window 2"}}));
  EXPECT_EQ(test::read_text(window()), "old window");
  // The command-line program stays at its new version here, so the backup is the only copy of the
  // old one, and the error has to name the file concerned.
  EXPECT_EQ(test::read_text(backup_path(cli())), "old cli") << "the backup to restore by hand";
  const auto errors = log_messages_at(app_, "ERROR");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot put back " + base::utf8_of(cli())), std::string::npos)
      << errors[0];
}

TEST_F(InstallBoth, ACommandLineProgramTheArchiveLacksStaysAsItIs) {
  // A missing command-line program does not stop the window from being updated. The user learns of
  // it from a warning with the path, and no backup is made of a file that does not change.
  ASSERT_TRUE(install({{"reelnest.exe", "window 2"}}));
  EXPECT_EQ(test::read_text(window()), "window 2");
  EXPECT_EQ(test::read_text(cli()), "old cli");
  EXPECT_FALSE(std::filesystem::exists(backup_path(cli())));
  const std::string missing =
      "برنامه خط فرمان در آرشیو آپدیت نبود و به‌روز نشد: ";
  const std::string expected = missing + base::utf8_of(cli());
  EXPECT_EQ(log_messages_at(app_, "WARNING"), std::vector<std::string>{expected});
}

// The installation refuses by itself and does not rely on the interactive check having stopped
// earlier. The warning names the file that was left alone.
TEST_F(Install, ProgramFilesThePackageManagerOwnsAreNeverTouched) {
  target_.package_managed = true;
  EXPECT_FALSE(install({{"reelnest", "new program"}}));
  EXPECT_EQ(test::read_text(program()), "old program");
  EXPECT_FALSE(std::filesystem::exists(backup()));
  EXPECT_EQ(
      log_messages_at(app_, "WARNING"),
      std::vector<std::string>{"نسخه جدید را با مدیر بسته نصب کنید: " + base::utf8_of(program())});
}

TEST_F(Install, WithoutTheProgramNothingIsTouchedAndTheArchiveIsRemoved) {
  // Finding no program is a warning and not an error, and the user interface is not called;
  // telling the user is left to the caller.
  EXPECT_FALSE(install({{"readme.txt", "notes"}, {"bin/other", "x"}}));
  EXPECT_EQ(test::read_text(program()), "old program");
  EXPECT_FALSE(std::filesystem::exists(backup()));
  EXPECT_FALSE(std::filesystem::exists(archive()));
  EXPECT_FALSE(std::filesystem::exists(extraction()));
  EXPECT_TRUE(ui_.calls().empty());
  EXPECT_EQ(log_messages_at(app_, "WARNING"),
            std::vector<std::string>{"فایل اجرایی برنامه در آرشیو آپدیت پیدا نشد"});
}

TEST_F(Install, AHostileArchiveWritesNothingOutsideAndALinkIsNoProgram) {
  // A link with the program's name must not be installed, since it points at a file outside the
  // archive.
  EXPECT_FALSE(install({{"reelnest", "/bin/sh", Kind::symbolic_link},
                        {"../../escaped", "x"},
                        {"/abs/escaped", "x"}}));
  // From update_temp inside the data folder, "../../escaped" would lead to the parent of the data
  // folder, which is where this looks.
  EXPECT_FALSE(std::filesystem::exists(app_.app_data_dir().parent_path() / "escaped"));
  EXPECT_FALSE(std::filesystem::exists(extraction()));
  EXPECT_FALSE(std::filesystem::exists(archive()));
  EXPECT_EQ(test::read_text(program()), "old program");
}

TEST_F(Install, ABombOrAnArchiveThatIsNoZipFailsBeforeTheProgramIsTouched) {
  // The limit is 1 MiB and the single entry unpacks to 2 MiB, so extraction has to stop although
  // the file has the right name.
  target_.max_extracted_bytes = 1 << 20;
  EXPECT_FALSE(install({{"reelnest", std::string(2 << 20, 'x')}}));
  test::write_text(archive(), "<html>not a zip</html>");
  // Called directly because install() would overwrite the text with a real zip.
  EXPECT_FALSE(install_update(services(), archive()));

  EXPECT_EQ(test::read_text(program()), "old program");
  EXPECT_FALSE(std::filesystem::exists(backup()));
  EXPECT_FALSE(std::filesystem::exists(archive()));
  EXPECT_FALSE(std::filesystem::exists(extraction()));
  const auto errors = log_messages_at(app_, "ERROR");
  ASSERT_EQ(errors.size(), 2u);
  for (const std::string& error : errors) {
    EXPECT_TRUE(error.starts_with("خطا در نصب آپدیت: ")) << error;
  }
  EXPECT_TRUE(ui_.calls().empty());
}

TEST_F(Install, AFailingCopyLeavesTheBackupAndTheExtractedFiles) {
  // Fails at the last step, when the backup has been made and the new program extracted. All three
  // are kept, so the update can still be finished or undone by hand.
  target_.replace = [](const std::filesystem::path&, const std::filesystem::path&) {
    throw std::system_error(std::make_error_code(std::errc::text_file_busy), "cannot replace");
  };
  EXPECT_FALSE(install({{"reelnest", "new program"}}));
  EXPECT_EQ(test::read_text(program()), "old program");
  EXPECT_EQ(test::read_text(backup()), "old program");
  EXPECT_TRUE(std::filesystem::exists(extraction() / "reelnest"));
  EXPECT_TRUE(std::filesystem::exists(archive()));
  ASSERT_EQ(log_messages_at(app_, "ERROR").size(), 1u);
  EXPECT_TRUE(log_messages_at(app_, "ERROR")[0].starts_with("خطا در نصب آپدیت: cannot replace"));
  EXPECT_TRUE(ui_.calls().empty());
}

TEST_F(Install, AMissingProgramFileFailsWithoutABackup) {
  // There is nothing to back up, so the installation ends there and does not put the new program
  // in the empty place.
  std::filesystem::remove(program());
  EXPECT_FALSE(install({{"reelnest", "new program"}}));
  EXPECT_FALSE(std::filesystem::exists(backup()));
  EXPECT_FALSE(std::filesystem::exists(program()));
  EXPECT_EQ(log_messages_at(app_, "ERROR").size(), 1u);
}

}  // namespace
}  // namespace reelnest::update
