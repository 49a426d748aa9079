/*
 * Checks where the program looks for its resources, in order: a resources folder beside the
 * executable, then share/reelnest next to the bin folder, then the working directory. Each test
 * builds the layout in a temporary folder, so the lookup depends on what exists there.
 */
#include "core/base/resource_path.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace reelnest::base {
namespace {

TEST(ResourcePath, PrefersThePackagedResourcesFolder) {
  test::TempDir install;
  std::filesystem::create_directory(install.path() / "resources");
  EXPECT_EQ(find_resource_dir(install.path()), install.path() / "resources");
  EXPECT_EQ(resource_path(find_resource_dir(install.path()), "fonts/BYekan+ Bold.ttf"),
            install.path() / "resources" / "fonts" / "BYekan+ Bold.ttf");
}

TEST(ResourcePath, FindsTheInstalledResourcesBesideTheBinFolder) {
  test::TempDir prefix;
  std::filesystem::create_directories(prefix.path() / "bin");
  std::filesystem::create_directories(prefix.path() / "share" / "reelnest");
  // The given folder is bin itself, so the lookup has to go up one level to reach share/reelnest.
  EXPECT_EQ(find_resource_dir(prefix.path() / "bin"), prefix.path() / "share" / "reelnest");
  // The Windows package's folder beside the executable comes first.
  std::filesystem::create_directory(prefix.path() / "bin" / "resources");
  EXPECT_EQ(find_resource_dir(prefix.path() / "bin"), prefix.path() / "bin" / "resources");
}

TEST(ResourcePath, UsesTheWorkingDirectoryWithoutAPackage) {
  test::TempDir install;
  // The empty install folder has neither layout, which leaves the working directory.
  EXPECT_EQ(find_resource_dir(install.path()), std::filesystem::current_path());
  EXPECT_EQ(resource_path("/work", "icon.ico"), std::filesystem::path("/work/icon.ico"));
}

}  // namespace
}  // namespace reelnest::base
