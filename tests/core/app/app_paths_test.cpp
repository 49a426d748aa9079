/*
 * Checks where the data directory is placed and how the file names inside it are formed. The
 * directory tests steer the lookup through environment variables and work in a temporary folder.
 */
#include "core/base/app_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/app/app_data_dir.h"
#include "support/temp_dir.h"

namespace reelnest::app {
namespace {

class AppDataDir : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so a value left behind would redirect later
  // tests.
  void TearDown() override {
    ::unsetenv("APPDATA");
    ::unsetenv("XDG_DATA_HOME");
  }
  test::TempDir dir_;
};

TEST_F(AppDataDir, IsCreatedInsideAppdataWithMissingParents) {
  const auto appdata = dir_.path() / "Roaming" / "User";
  ::setenv("APPDATA", appdata.c_str(), 1);
  const auto result = get_app_data_dir();
  EXPECT_EQ(result, appdata / ".cinefold");
  EXPECT_TRUE(std::filesystem::is_directory(result));
  // A second call finds the directory already there and must return the same path without failing.
  EXPECT_EQ(get_app_data_dir(), result);
}

TEST_F(AppDataDir, FallsBackToThePlatformDataFolder) {
  ::unsetenv("APPDATA");
  ::setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
  EXPECT_EQ(get_app_data_dir(), dir_.path() / ".cinefold");
}

TEST_F(AppDataDir, FailsWhenAFileStandsInItsPlace) {
  // A regular file already holds the name, so creating the directory throws instead of returning
  // an unusable path.
  std::ofstream(dir_.path() / ".cinefold") << "not a folder";
  ::setenv("APPDATA", dir_.path().c_str(), 1);
  EXPECT_THROW(get_app_data_dir(), std::filesystem::filesystem_error);
}

TEST(AppPaths, NamesTheFilesOfTheDirectory) {
  const auto paths = base::AppPaths::inside("/data/.cinefold");
  EXPECT_EQ(paths.log_file, "/data/.cinefold/cinefold.log");
  EXPECT_EQ(paths.cache_dir, "/data/.cinefold/cache");
  EXPECT_EQ(paths.user_settings_file, "/data/.cinefold/user_settings.json");
  EXPECT_EQ(paths.history_file, "/data/.cinefold/film_history.json");
}

}  // namespace
}  // namespace reelnest::app
