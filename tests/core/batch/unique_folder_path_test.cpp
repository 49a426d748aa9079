/*
 * Checks how a free folder path is chosen under a parent: the wanted name itself when nothing has
 * it, otherwise that name with a number in parentheses. The function only returns a path and
 * creates nothing, so the tests make the taken names themselves between calls. The expected result
 * differs on Windows where file names or links behave differently there.
 */
#include "core/batch/unique_folder_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/utf8_path.h"
#include "support/temp_dir.h"
#include "support/test_app.h"

namespace reelnest::batch {
namespace {

namespace fs = std::filesystem;

class UniqueFolderPath : public ::testing::Test {
 protected:
  fs::path at(const std::string& name) const { return dir_.path() / base::path_from_utf8(name); }
  test::TempDir dir_;
};

TEST_F(UniqueFolderPath, AFreeNameIsUsedAsItIsAndNothingIsCreated) {
  EXPECT_EQ(get_unique_folder_path(dir_.path(), "تلقین (2010)"), at("تلقین (2010)"));
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

TEST_F(UniqueFolderPath, TakenNamesAreNumberedFromTwo) {
  fs::create_directory(at("Name"));
  EXPECT_EQ(get_unique_folder_path(dir_.path(), "Name"), at("Name (2)"));
  fs::create_directory(at("Name (2)"));
  EXPECT_EQ(get_unique_folder_path(dir_.path(), "Name"), at("Name (3)"));
  // With (2) and (4) taken the gap at (3) is used: the first free number wins, not the highest
  // plus one.
  fs::create_directory(at("Name (4)"));
  EXPECT_EQ(get_unique_folder_path(dir_.path(), "Name"), at("Name (3)"));
}

TEST_F(UniqueFolderPath, FilesAndDanglingLinksCountAsTaken) {
  test::write_text(at("Name"), "a plain file");
#ifdef _WIN32
  // Wine 8 makes no symbolic links (CreateSymbolicLinkW succeeds and makes nothing); mingw-w64's
  // std::filesystem makes none either.
  EXPECT_EQ(get_unique_folder_path(dir_.path(), "Name"), at("Name (2)"));
#else
  // The link's target does not exist, so a check that follows links would call the name free
  // although the link occupies it.
  fs::create_symlink(at("nowhere"), at("Name (2)"));
  EXPECT_EQ(get_unique_folder_path(dir_.path(), "Name"), at("Name (3)"));
#endif
}

TEST_F(UniqueFolderPath, NamesComparedAsExactText) {
  fs::create_directory(at("name"));
#ifdef _WIN32
  // Windows' file names ignore case: "Name" cannot be made beside "name".
  EXPECT_EQ(get_unique_folder_path(dir_.path(), "Name"), at("Name (2)"));
#else
  EXPECT_EQ(get_unique_folder_path(dir_.path(), "Name"), at("Name"));
#endif
}

TEST_F(UniqueFolderPath, NeverOutsideTheParentFolder) {
  const fs::path parent = dir_.path() / "target";
  fs::create_directory(parent);
  // Joining a path with an absolute one such as /etc would drop the parent altogether, so the
  // names must be cleaned before they are joined.
  for (const char* name : {"..", ".", "", "../x", "../../..", "/etc", "a\\..\\..", "?"}) {
    const fs::path chosen = get_unique_folder_path(parent, name);
    EXPECT_EQ(chosen.parent_path(), parent) << name;
    EXPECT_NE(chosen.filename(), "..") << name;
    EXPECT_NE(chosen.filename(), ".") << name;
    EXPECT_FALSE(fs::exists(chosen)) << name;
  }
  // Trailing dots go, as Windows would drop them; nothing left is numbered.
  EXPECT_EQ(get_unique_folder_path(parent, ".."), parent / " (2)");
  // Only the separator goes; the dots stay because text follows them, and "..x" is an ordinary
  // name.
  EXPECT_EQ(get_unique_folder_path(parent, "../x"), parent / "..x");
}

TEST_F(UniqueFolderPath, AFileSystemThatCannotBeAskedGivesTheNameItself) {
#ifdef _WIN32
  GTEST_SKIP() << "Wine 8 makes no symbolic links, so no link loop (CreateSymbolicLinkW is a stub)";
#endif
  const fs::path loop = dir_.path() / "loop";
  fs::create_symlink("loop", loop);  // every lookup below it fails with a link loop
  // If a failed lookup counted as taken, every number would fail alike and the search would find
  // no end.
  EXPECT_EQ(get_unique_folder_path(loop, "Name"), loop / "Name");
  // The dots are stripped to nothing, so this name is numbered even though no lookup succeeds.
  EXPECT_EQ(get_unique_folder_path(loop, ".."), loop / " (2)");
}

}  // namespace
}  // namespace reelnest::batch
