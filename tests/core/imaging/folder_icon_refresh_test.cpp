#include "core/imaging/folder_icon_refresh.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/imaging/ico_file.h"
#include "core/store/atomic_file.h"
#include "support/imaging_test_support.h"
#include "support/test_app.h"

namespace reelnest::imaging {
namespace {

namespace fs = std::filesystem;

TEST(FolderIconRefresh, SetsEveryIconUnderTheLibraryAgainAndPassesOverTheRest) {
  test::TestApp app;
  const fs::path library = app.root() / "Library";
  const fs::path title = library / "The Matrix - ماتریکس (1999)";
  const fs::path season = library / "Breaking Bad - بریکینگ بد (2008)" / "Breaking Bad Sub S01";
  const fs::path broken = library / "Broken";
  for (const fs::path& folder : {title, season, broken, library / "Downloads" / "deep"}) {
    fs::create_directories(folder);
  }
  const std::string ico = encode_ico(test_support::solid(256, 256, Rgba{10, 20, 30, 255}));
  store::write_file_atomically(title / "foldericon.ico", ico);
  store::write_file_atomically(season / "foldericon.ico", ico);
  test::write_text(broken / "foldericon.ico", "icon");
  // A link back up the tree is not followed: the walk ends, and no folder is done twice.
  // (Wine 8 makes no symbolic links: CreateSymbolicLinkW is a stub.)
#ifndef _WIN32
  fs::create_directory_symlink(library, title / "loop");
#endif

  const FolderIconRefresh result = refresh_folder_icons(app.context(), library);
  EXPECT_EQ(result.refreshed, 2);
  EXPECT_EQ(result.failed, std::vector<fs::path>{broken});
  for (const fs::path& folder : {title, season}) {
    EXPECT_TRUE(fs::exists(folder / ".foldericon.png")) << folder;
    EXPECT_TRUE(fs::exists(folder / "desktop.ini")) << folder;
  }
  EXPECT_FALSE(fs::exists(library / "Downloads" / "desktop.ini"));

  // The folder named may itself be a title folder.
  EXPECT_EQ(refresh_folder_icons(app.context(), title).refreshed, 1);
  EXPECT_THROW(refresh_folder_icons(app.context(), title / "foldericon.ico"), std::system_error);
}

}  // namespace
}  // namespace reelnest::imaging
