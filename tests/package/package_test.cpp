// The Debian package made from this build tree: built once (DebPackage.Builds, a CTest fixture),
// inspected, and installed on this machine and removed again (run alone, as root).
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>

#include "support/command_run.h"
#include "support/temp_dir.h"
#include "support/test_app.h"

namespace reelnest::test {
namespace {

// The first test deletes this whole directory, so it must hold nothing but the package output.
const std::filesystem::path PACKAGE_DIR = REELNEST_PACKAGE_DIR;

// dpkg ends its answer with a line break, which would spoil the file name: "amd64\n" becomes
// "amd64". The empty() test comes first because back() on an empty string is undefined.
std::string architecture() {
  std::string arch = run_command({"dpkg", "--print-architecture"}).output;
  while (!arch.empty() && (arch.back() == '\n' || arch.back() == '\r')) {
    arch.pop_back();
  }
  return arch;
}

// Must match the name CPack gives the file. Version 1.2.3 on amd64 would be
// reelnest_1.2.3_amd64.deb.
std::filesystem::path package_file() {
  return PACKAGE_DIR /
         ("reelnest_" + std::string(REELNEST_VERSION) + "_" + architecture() + ".deb");
}

void skip_without_dpkg_tools() {
  for (const char* program : {"dpkg-deb", "dpkg-shlibdeps", "file"}) {
    if (!has_program(program)) {
      GTEST_SKIP() << program << " is not installed (Debian: dpkg-dev, file)";
    }
  }
}

TEST(DebPackage, Builds) {
  skip_without_dpkg_tools();
  // Removes earlier output, so that a package from a previous run cannot pass for the new one.
  std::filesystem::remove_all(PACKAGE_DIR);
  const auto made = run_command(
      {REELNEST_CPACK, "--config", REELNEST_CPACK_CONFIG, "-G", "DEB", "-B", PACKAGE_DIR.string()});
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_TRUE(std::filesystem::is_regular_file(package_file())) << made.output;
}

TEST(DebPackage, HoldsTheProgramsAndPassesLintian) {
  skip_without_dpkg_tools();
  ASSERT_TRUE(std::filesystem::exists(package_file())) << "DebPackage.Builds made no package";
  const auto info = run_command({"dpkg-deb", "--info", package_file().string()});
  ASSERT_EQ(info.status, 0) << info.output;
  // The line break at the end makes each value match whole: "Version: 1.2" would otherwise also be
  // found in "Version: 1.2.1". The space put in front below is the indent that dpkg-deb gives the
  // control fields.
  for (const std::string& field : std::vector<std::string>{
           "Package: reelnest\n", "Version: " + std::string(REELNEST_VERSION) + "\n",
           "Architecture: " + architecture() + "\n", "Section: video\n"}) {
    EXPECT_NE(info.output.find(" " + field), std::string::npos) << field << info.output;
  }
  // Depends as dpkg-shlibdeps computed it, with the fallback poster font beside the libraries.
  for (const char* dependency :
       {"libc6", "libqt6widgets6", "libglib2.0-0", "libpng16-16", "libwebp7", "libwebpdemux2",
        "libjpeg62-turbo", "libcurl4", "fonts-noto-core"}) {
    EXPECT_NE(info.output.find(dependency), std::string::npos) << dependency << info.output;
  }

  const auto contents = run_command({"dpkg-deb", "--contents", package_file().string()});
  ASSERT_EQ(contents.status, 0) << contents.output;
  // The line break matters here too, since "./usr/bin/reelnest" alone would also be found in the
  // path of reelnest-cli.
  for (const char* file :
       {"./usr/bin/reelnest\n", "./usr/bin/reelnest-cli\n", "./usr/share/reelnest/icon.ico\n",
        "./usr/share/reelnest/i.png\n",
        "./usr/share/applications/example.reelnest.Reelnest.desktop\n",
        "./usr/share/metainfo/example.reelnest.Reelnest.metainfo.xml\n",
        "./usr/share/icons/hicolor/16x16/apps/reelnest.png\n",
        "./usr/share/icons/hicolor/256x256/apps/reelnest.png\n",
        "./usr/share/man/man1/reelnest-cli.1.gz\n", "./usr/share/man/man1/reelnest.1.gz\n",
        "./usr/share/doc/reelnest/copyright\n", "./usr/share/doc/reelnest/changelog.gz\n"}) {
    EXPECT_NE(contents.output.find(file), std::string::npos) << file;
  }
  // No path may contain "test" anywhere, which keeps test programs and their data out. An innocent
  // name such as "latest" would fail as well.
  EXPECT_EQ(contents.output.find("test"), std::string::npos) << contents.output;

  // Comes after the other checks, so that they still count on a machine without lintian.
  if (!has_program("lintian")) {
    GTEST_SKIP() << "lintian is not installed";
  }
  // Warnings fail the run as well as errors, and a display limit of 0 prints every tag.
  const auto lint = run_command({"lintian", "--fail-on", "error,warning", "--tag-display-limit",
                                 "0", package_file().string()});
  EXPECT_EQ(lint.status, 0) << lint.output;
}

// Collects paths, directories included, in a set so that two snapshots compare directly. A file
// whose content changed under the same name is not noticed.
std::set<std::filesystem::path> files_under(const std::filesystem::path& folder) {
  std::set<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    files.insert(entry.path());
  }
  return files;
}

// Needs the full status, because dpkg still knows a package that was removed but left its
// configuration: that one reads "deinstall ok config-files" and counts as not installed.
bool installed(const std::string& package) {
  return run_command({"dpkg-query", "-W", "-f=${Status}", package})
             .output.find("install ok installed") != std::string::npos;
}

// Installs the package with apt-get and removes it again however the test ends.
class InstalledPackage : public ::testing::Test {
 protected:
  // A skip or a fatal failure here keeps the test body from running, but TearDown() still runs, so
  // installed_ has to be right at each exit.
  void SetUp() override {
    if (::geteuid() != 0) {
      GTEST_SKIP() << "installing a package needs root";
    }
    if (!has_program("apt-get") || !has_program("dpkg-query")) {
      GTEST_SKIP() << "apt-get is not available";
    }
    // Leaves before installed_ is set, so that TearDown() does not purge a copy the machine's user
    // put there.
    if (installed("reelnest")) {
      GTEST_SKIP() << "reelnest is already installed here and is left alone "
                      "(apt-get purge reelnest lets this test run)";
    }
    ASSERT_TRUE(std::filesystem::exists(package_file())) << "DebPackage.Builds made no package";
    // Every dependency is already here (install-deps); with no package source apt-get can
    // download nothing.
    const auto install =
        run_command({"apt-get", "install", "-y", "-q", "-o", "Dir::Etc::SourceList=/dev/null", "-o",
                     "Dir::Etc::SourceParts=/dev/null", package_file().string()},
                    {"DEBIAN_FRONTEND=noninteractive"});
    // Asks dpkg before looking at the exit status: apt-get can fail with the package already in
    // place, and it must then still be removed.
    installed_ = installed("reelnest");
    ASSERT_EQ(install.status, 0) << install.output;
    ASSERT_TRUE(installed_) << install.output;
  }
  void TearDown() override {
    // False after a skip or when nothing was installed, and then there is nothing to undo.
    if (installed_) {
      const auto removed = run_command({"apt-get", "purge", "-y", "-q", "reelnest"},
                                       {"DEBIAN_FRONTEND=noninteractive"});
      EXPECT_EQ(removed.status, 0) << removed.output;
      EXPECT_FALSE(installed("reelnest"));
      EXPECT_FALSE(std::filesystem::exists("/usr/bin/reelnest"));
    }
  }
  // True only once dpkg has confirmed the package that this test installed.
  bool installed_ = false;
};

TEST_F(InstalledPackage, RunsFromItsInstalledResources) {
  const auto help = run_command({"/usr/bin/reelnest-cli", "--help"});
  EXPECT_EQ(help.status, 0) << help.output;
  EXPECT_NE(help.output.find("reelnest-cli build [options] LINK..."), std::string::npos);
  // Each program must print exactly its own name, the version and a line break. The std::string
  // type lets the name be joined to the path below.
  for (const std::string program : {"reelnest-cli", "reelnest"}) {
    const auto version = run_command({"/usr/bin/" + program, "--version"});
    EXPECT_EQ(version.status, 0) << version.output;
    EXPECT_EQ(version.output, program + " " + REELNEST_VERSION + "\n");
  }

  // Taken before the window runs, to show at the end that the program adds or removes nothing
  // among its installed resources.
  const auto resources_before = files_under("/usr/share/reelnest");
  // APPDATA and HOME both point here, so the run leaves the real home directory alone.
  TempDir home;
  // The window for a second, offscreen; every server it would reach is a closed local port.
  const auto window =
      run_command({"timeout", "1", "/usr/bin/reelnest"},
                  {"QT_QPA_PLATFORM=offscreen", "APPDATA=" + home.path().string(),
                   "HOME=" + home.path().string(), "REELNEST_SITE_URL=http://127.0.0.1:9",
                   "REELNEST_UPDATE_URL=http://127.0.0.1:9", "REELNEST_PROXY="});
  // timeout answers 124 when it had to stop the program itself. Any other status means the window
  // ended early or did not start.
  EXPECT_EQ(window.status, 124) << "the window did not stay up for a second:\n" << window.output;
  // The window icon comes from /usr/share/reelnest; a missing one prints this error.
  EXPECT_EQ(window.output.find("خطا در بارگذاری آیکون"), std::string::npos) << window.output;
  // The log under the temporary home shows that the program got as far as using its data directory
  // there.
  EXPECT_TRUE(std::filesystem::exists(home.path() / ".cinefold" / "cinefold.log"));
  EXPECT_EQ(files_under("/usr/share/reelnest"), resources_before);
}

// Needs neither the built package nor root, since the files are checked where the build has them.
TEST(DesktopFiles, DesktopEntryAndMetainfoValidate) {
  if (!has_program("desktop-file-validate") || !has_program("appstreamcli")) {
    GTEST_SKIP() << "desktop-file-validate and appstreamcli are not installed "
                    "(Debian: desktop-file-utils, appstream)";
  }
  const auto desktop = run_command({"desktop-file-validate", REELNEST_DESKTOP_FILE});
  EXPECT_EQ(desktop.status, 0) << desktop.output;
  // With --no-net the addresses in the file are not fetched, so the result does not depend on a
  // connection.
  const auto metainfo =
      run_command({"appstreamcli", "validate", "--no-net", REELNEST_METAINFO_FILE});
  EXPECT_EQ(metainfo.status, 0) << metainfo.output;
}

}  // namespace
}  // namespace reelnest::test
