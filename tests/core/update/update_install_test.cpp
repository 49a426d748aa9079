#include "core/update/update_install.h"

#include <gtest/gtest.h>

#include <system_error>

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
  bool install(const std::vector<test::ZipEntry>& entries) {
    test::write_zip(archive(), entries);
    return install_update(services(), archive());
  }
  const std::filesystem::file_time_type old_time_ =
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 30);
  void SetUp() override { std::filesystem::last_write_time(program(), old_time_); }
};

TEST_F(Install, TheProgramIsReplacedWithABackupAndTheDownloadsAreCleanedUp) {
  test::write_text(backup(), "an older backup");
  ASSERT_TRUE(install({{"readme.txt", "notes"}, {"reelnest", "new program"}}));

  EXPECT_EQ(test::read_text(program()), "new program");
  const auto permissions = std::filesystem::status(program()).permissions();
  EXPECT_EQ(permissions & std::filesystem::perms::all, std::filesystem::perms(0755))
      << "the executable bit stays although the archive's file had none";
  EXPECT_EQ(test::read_text(backup()), "old program");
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
  for (char folder = 'a'; folder <= 't'; ++folder) {
    crowded.push_back({std::string(1, folder) + "/reelnest", "nested"});
  }
  crowded.push_back({"reelnest", "top"});
  const std::vector<Case> cases = {
      {{{"Reelnest-6.5.3/bin/reelnest", "nested"}, {"Reelnest-6.5.3/readme.txt", "x"}}, "nested"},
      {crowded, "top"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(extraction());
    ASSERT_TRUE(install(c.entries));
    EXPECT_EQ(test::read_text(program()), c.installed);
  }
}

TEST_F(Install, WithAnExecutableSuffixTheFirstCaseSensitiveMatchIsTaken) {
  target_.executable = program_dir_.path() / "app.exe";
  target_.executable_suffix = ".exe";
  test::write_text(target_.executable, "old app");
  ASSERT_TRUE(install({{"APP.EXE", "upper"}, {"bin/Reelnest.exe", "release"}}));
  EXPECT_EQ(test::read_text(target_.executable), "release");
  EXPECT_EQ(test::read_text(program_dir_.path() / "app.exe.backup"), "old app");

  EXPECT_FALSE(install({{"APP.EXE", "upper"}, {"reelnest", "linux"}}));
  EXPECT_EQ(test::read_text(target_.executable), "release");
}

TEST_F(Install, OfSeveralProgramsTheOneNamedAsTheRunningProgramIsInstalled) {
  target_.executable = program_dir_.path() / "reelnest.exe";
  target_.executable_suffix = ".exe";
  test::write_text(target_.executable, "old window");
  // Whatever order the file system lists them in, the command-line program is never installed
  // over the window.
  ASSERT_TRUE(
      install({{"reelnest-cli.exe", "cli"}, {"a-tool.exe", "tool"}, {"reelnest.exe", "window"}}));
  EXPECT_EQ(test::read_text(target_.executable), "window");
  ASSERT_TRUE(install({{"bin/reelnest-cli.exe", "cli"}, {"bin/reelnest.exe", "new window"}}));
  EXPECT_EQ(test::read_text(target_.executable), "new window");
  // Without one of its name, the first program found is taken, as before.
  ASSERT_TRUE(install({{"Reelnest-6.5.3.exe", "renamed"}}));
  EXPECT_EQ(test::read_text(target_.executable), "renamed");
}

TEST_F(Install, WithoutTheProgramNothingIsTouchedAndTheArchiveIsRemoved) {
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
  EXPECT_FALSE(install({{"reelnest", "/bin/sh", Kind::symbolic_link},
                        {"../../escaped", "x"},
                        {"/abs/escaped", "x"}}));
  EXPECT_FALSE(std::filesystem::exists(app_.app_data_dir().parent_path() / "escaped"));
  EXPECT_FALSE(std::filesystem::exists(extraction()));
  EXPECT_FALSE(std::filesystem::exists(archive()));
  EXPECT_EQ(test::read_text(program()), "old program");
}

TEST_F(Install, ABombOrAnArchiveThatIsNoZipFailsBeforeTheProgramIsTouched) {
  target_.max_extracted_bytes = 1 << 20;
  EXPECT_FALSE(install({{"reelnest", std::string(2 << 20, 'x')}}));
  test::write_text(archive(), "<html>not a zip</html>");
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
  std::filesystem::remove(program());
  EXPECT_FALSE(install({{"reelnest", "new program"}}));
  EXPECT_FALSE(std::filesystem::exists(backup()));
  EXPECT_FALSE(std::filesystem::exists(program()));
  EXPECT_EQ(log_messages_at(app_, "ERROR").size(), 1u);
}

}  // namespace
}  // namespace reelnest::update
