#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "batch_run_fixture.h"
#include "core/base/utf8_path.h"
#include "support/command_run.h"
#include "support/test_app.h"
#include "windows_build_run.h"
#include "wine_prefix.h"

namespace reelnest::batch {
namespace {

namespace fs = std::filesystem;
using test_support::imdb_link;

TEST(WindowsBatch, BuildsTheSameTitlesAsTheLinuxBuild) {
  test_support::BatchRunFixture f;
  const std::string links = test::shell_quoted(imdb_link(test_support::GOONIES)) + " " +
                            test::shell_quoted(imdb_link(test_support::BREAKING_BAD));
  ASSERT_EQ(test_support::run_linux_cli(f, links), 0)
      << test::read_text(f.app.root() / "linux.txt");

  const test_support::WinePrefix wine(REELNEST_WINE_PREFIX);
  ASSERT_EQ(wine.run_cli(test_support::server_environment(f), "build --dest 'C:\\titles' " + links),
            0)
      << wine.output();

  EXPECT_GT(test_support::expect_same_files(f.target, wine.destination()), 20u);
  // Explorer reads desktop.ini only when it is hidden and a system file; the icon and its PNG are
  // hidden.
  // Wine keeps no read-only flag on folders, so the folder's own flag cannot be checked here.
  int folders_with_icons = 0;
  for (const auto& entry : fs::recursive_directory_iterator(wine.destination())) {
    if (entry.path().filename() == "desktop.ini") {
      ++folders_with_icons;
      EXPECT_EQ(test_support::dos_attributes(entry.path()), "0x6") << entry.path();
      EXPECT_EQ(test_support::dos_attributes(entry.path().parent_path() / "foldericon.ico"), "0x2")
          << entry.path().parent_path();
      EXPECT_EQ(test_support::dos_attributes(entry.path().parent_path() / ".foldericon.png"), "0x2")
          << entry.path().parent_path();
    }
  }
  EXPECT_EQ(folders_with_icons, 5);  // the two titles and the three seasons
}

}  // namespace
}  // namespace reelnest::batch
