#include <gtest/gtest.h>
#include <sys/wait.h>
#include <sys/xattr.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "batch_run_fixture.h"
#include "core/base/constants.h"
#include "core/base/utf8_path.h"
#include "support/command_run.h"
#include "support/fake_tmdb.h"
#include "support/temp_dir.h"

namespace reelnest::batch {
namespace {

namespace fs = std::filesystem;
using test_support::imdb_link;

constexpr const char* SEED = "REELNEST_TEST_RANDOM_SEED=7";
constexpr const char* WINE = "/usr/lib/wine/wine64";

std::string server_environment(test_support::BatchRunFixture& f) {
  const std::string base = f.tmdb.server().base_url();
  return std::string("REELNEST_TMDB_API_KEY=") + test::FakeTmdb::API_KEY +
         " REELNEST_TMDB_API_BASE=" + base + " REELNEST_TMDB_IMAGE_BASE=" + base +
         " REELNEST_TRANSLATE_URL=" + base + " " + SEED;
}

int exit_status(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every file under `root` by its relative path, with its bytes.
std::map<std::string, std::string> files_under(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = base::utf8_of(entry.path().lexically_relative(root));
    files[name] = entry.is_regular_file() ? test::read_text(entry.path()) : "<folder>";
  }
  return files;
}

// The DOS attributes Wine keeps for a file ("0x6": hidden and system); empty when it keeps none.
std::string dos_attributes(const fs::path& file) {
  char text[32];
  const ssize_t size = getxattr(file.c_str(), "user.DOSATTRIB", text, sizeof text);
  return size > 0 ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

// A Wine prefix of its own, whose drive Z: (the Linux root) is removed, so that the program
// can reach only what was copied into drive C:, the Linux fonts among what it cannot.
class WinePrefix {
 public:
  WinePrefix() : root_(REELNEST_WINE_PREFIX) {
    if (!fs::exists(root_ / "drive_c")) {
      boot();
    }
    fs::remove(root_ / "dosdevices" / "z:");
    program_ = root_ / "drive_c" / "reelnest";
    fs::remove_all(program_);
    fs::copy(REELNEST_WINDOWS_DIST, program_, fs::copy_options::recursive);
    destination_ = root_ / "drive_c" / "titles";
    fs::remove_all(destination_);
    fs::create_directories(destination_);
    for (const auto& user : fs::directory_iterator(root_ / "drive_c" / "users")) {
      fs::remove_all(user.path() / "AppData" / "Roaming" / base::APP_DATA_DIR_NAME);
    }
  }

  int run_cli(const std::string& environment, const std::string& arguments) const {
    const std::string command = "WINEPREFIX=" + test::shell_quoted(base::utf8_of(root_)) +
                                " WINEDEBUG=-all " + environment + " " + WINE + " " +
                                test::shell_quoted(base::utf8_of(program_ / "reelnest-cli.exe")) +
                                " " + arguments + " > " +
                                test::shell_quoted(base::utf8_of(root_ / "out.txt")) + " 2>&1";
    return exit_status(std::system(command.c_str()));
  }

  std::string output() const { return test::read_text(root_ / "out.txt"); }
  const fs::path& destination() const { return destination_; }

 private:
  void boot() const {
    const std::string command = "WINEPREFIX=" + test::shell_quoted(base::utf8_of(root_)) +
                                " WINEDEBUG=-all " + std::string(WINE) +
                                " wineboot --init > /dev/null 2>&1";
    ASSERT_EQ(exit_status(std::system(command.c_str())), 0);
  }

  fs::path root_;
  fs::path program_;
  fs::path destination_;
};

TEST(WindowsBatch, BuildsTheSameTitlesAsTheLinuxBuild) {
  test_support::BatchRunFixture f;
  const std::string links = test::shell_quoted(imdb_link(test_support::GOONIES)) + " " +
                            test::shell_quoted(imdb_link(test_support::BREAKING_BAD));

  // The Linux program finds its resources in the folder it runs in, and its fonts through
  // fontconfig; the Windows one has both in its own folder.
  for (const char* file : {"i.png", "icon.ico"}) {
    fs::copy_file(fs::path(REELNEST_WINDOWS_DIST) / "resources" / file, f.app.root() / file);
  }
  const std::string linux_command =
      "cd " + test::shell_quoted(base::utf8_of(f.app.root())) + " && " + server_environment(f) +
      " " + test::shell_quoted(REELNEST_CLI) + " build --dest " +
      test::shell_quoted(base::utf8_of(f.target)) + " " + links + " > linux.txt 2>&1";
  ASSERT_EQ(exit_status(std::system(linux_command.c_str())), 0)
      << test::read_text(f.app.root() / "linux.txt");

  const WinePrefix wine;
  ASSERT_EQ(wine.run_cli(server_environment(f), "build --dest 'C:\\titles' " + links), 0)
      << wine.output();

  const auto linux_files = files_under(f.target);
  const auto windows_files = files_under(wine.destination());
  ASSERT_GT(linux_files.size(), 20u);
  std::map<std::string, std::string> only_linux;
  std::map<std::string, std::string> only_windows;
  for (const auto& [name, bytes] : linux_files) {
    const auto other = windows_files.find(name);
    if (other == windows_files.end()) {
      only_linux[name] = "";
    } else {
      EXPECT_TRUE(other->second == bytes) << name << " differs";
    }
  }
  for (const auto& [name, bytes] : windows_files) {
    if (!linux_files.contains(name)) {
      only_windows[name] = "";
    }
  }
  // Explorer reads desktop.ini only when it is hidden and a system file; the icon and its PNG are
  // hidden.
  // Wine keeps no read-only flag on folders, so the folder's own flag cannot be checked here.
  int folders_with_icons = 0;
  for (const auto& entry : fs::recursive_directory_iterator(wine.destination())) {
    if (entry.path().filename() == "desktop.ini") {
      ++folders_with_icons;
      EXPECT_EQ(dos_attributes(entry.path()), "0x6") << entry.path();
      EXPECT_EQ(dos_attributes(entry.path().parent_path() / "foldericon.ico"), "0x2")
          << entry.path().parent_path();
      EXPECT_EQ(dos_attributes(entry.path().parent_path() / ".foldericon.png"), "0x2")
          << entry.path().parent_path();
    }
  }
  EXPECT_EQ(folders_with_icons, 5);  // the two titles and the three seasons
  for (const auto& [name, unused] : only_linux) {
    ADD_FAILURE() << "only the Linux build made " << name;
  }
  for (const auto& [name, unused] : only_windows) {
    ADD_FAILURE() << "only the Windows build made " << name;
  }
}

}  // namespace
}  // namespace reelnest::batch
