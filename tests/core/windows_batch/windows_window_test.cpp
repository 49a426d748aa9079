#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "batch_run_fixture.h"
#include "core/base/constants.h"
#include "core/base/utf8_path.h"
#include "support/command_run.h"
#include "support/test_app.h"
#include "windows_build_run.h"
#include "wine_prefix.h"

namespace reelnest::batch {
namespace {

namespace fs = std::filesystem;
using test_support::imdb_link;

// The window's choices as a user left them: the titles go to C:\titles.
constexpr const char* SAVED_CHOICES =
    R"({"window_choices": {"save_path": "C:\\titles", "dubsub_mode": "sub", "trailer": true,)"
    R"( "make_icon": true}})";

TEST(WindowsWindow, BuildsATitleStartedFromTheWindow) {
  test_support::BatchRunFixture f;
  const std::string link = imdb_link(test_support::GOONIES);
  ASSERT_EQ(test_support::run_linux_cli(f, test::shell_quoted(link)), 0)
      << test::read_text(f.app.root() / "linux.txt");

  // The window is lettered in the fonts of the system (Segoe UI and Tahoma on Windows); Debian's
  // Wine has none of its own and reaches the Linux ones through drive Z:, which stays.
  const test_support::WinePrefix wine(REELNEST_WINE_WINDOW_PREFIX, test_support::LinuxDrive::kept);
  fs::create_directories(wine.data_folder());
  test::write_text(wine.data_folder() / base::USER_SETTINGS_FILE_NAME, SAVED_CHOICES);

  // The advertisement and the update check ask the fake server too: nothing leaves the machine.
  const std::string nowhere = f.tmdb.server().base_url() + "/nowhere";
  const fs::path shot = fs::path(REELNEST_WINE_WINDOW_PREFIX) / "window-built.png";
  const std::string command =
      test_support::wine_environment(wine.root()) + test_support::server_environment(f) +
      " REELNEST_SITE_URL=" + nowhere + " REELNEST_UPDATE_URL=" + nowhere +
      " xvfb-run -a -s '-screen 0 1366x768x24' " + test::shell_quoted(REELNEST_BUILD_FROM_WINDOW) +
      " " + test::shell_quoted(base::utf8_of(wine.program() / "reelnest.exe")) + " " +
      test::shell_quoted(link) + " " + test::shell_quoted(base::utf8_of(wine.destination())) + " " +
      test::shell_quoted(base::utf8_of(shot)) + " > " +
      test::shell_quoted(base::utf8_of(wine.root() / "out.txt")) + " 2>&1";
  ASSERT_EQ(test_support::exit_status(std::system(command.c_str())), 0)
      << wine.output() << test::read_text(wine.root() / "window.txt") << "\nscreenshot: " << shot;

  // The same title folder as the Linux CLI makes, byte for byte.
  EXPECT_GT(test_support::expect_same_files(f.target, wine.destination()), 8u);
}

}  // namespace
}  // namespace reelnest::batch
