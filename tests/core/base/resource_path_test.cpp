#include "core/base/resource_path.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace reelnest::base {
namespace {

TEST(ResourcePath, PrefersThePackagedResourcesFolder) {
  test::TempDir install;
  std::filesystem::create_directory(install.path() / "resources");
  EXPECT_EQ(base::find_resource_dir(install.path()), install.path() / "resources");
  EXPECT_EQ(base::resource_path(base::find_resource_dir(install.path()), "fonts/BYekan+ Bold.ttf"),
            install.path() / "resources" / "fonts" / "BYekan+ Bold.ttf");
}

TEST(ResourcePath, UsesTheWorkingDirectoryWithoutAPackage) {
  test::TempDir install;
  EXPECT_EQ(base::find_resource_dir(install.path()), std::filesystem::current_path());
  EXPECT_EQ(base::resource_path("/work", "icon.ico"), std::filesystem::path("/work/icon.ico"));
}

}  // namespace
}  // namespace reelnest::base
