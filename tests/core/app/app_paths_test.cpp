/*
 * Checks where the application data directory is placed and how its files are named. The fixture's
 * tests point environment variables into a temporary directory and then call get_app_data_dir,
 * which creates the folder as well as naming it.
 */
#include "core/base/app_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/app/app_data_dir.h"
#include "core/base/utf8_path.h"
#include "support/environment_variable.h"
#include "support/temp_dir.h"

namespace reelnest::app {
namespace {

class AppDataDir : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so both variables are removed again; a value set
  // before the test is not restored.
  void TearDown() override {
    test::unset_environment_variable("APPDATA");
    test::unset_environment_variable("XDG_DATA_HOME");
  }
  test::TempDir dir_;
};

TEST_F(AppDataDir, IsCreatedInsideAppdataWithMissingParents) {
  const auto appdata = dir_.path() / "Roaming" / "User";
  test::set_environment_variable("APPDATA", base::utf8_of(appdata));
  const auto result = get_app_data_dir();
  EXPECT_EQ(result, appdata / ".cinefold");
  EXPECT_TRUE(std::filesystem::is_directory(result));
  // A second call finds the folder already there and must give the same path without failing.
  EXPECT_EQ(get_app_data_dir(), result);
}

TEST_F(AppDataDir, FallsBackToThePlatformDataFolder) {
  test::unset_environment_variable("APPDATA");
  test::set_environment_variable("XDG_DATA_HOME", base::utf8_of(dir_.path()));
#ifdef _WIN32
  // The user's roaming application data folder; XDG_DATA_HOME means nothing on Windows.
  const auto result = get_app_data_dir();
  // Here the folder is the user's own and not the temporary one, so only its last two names can be
  // foretold.
  EXPECT_EQ(result.filename(), ".cinefold");
  EXPECT_EQ(result.parent_path().filename(), "Roaming");
  EXPECT_TRUE(std::filesystem::is_directory(result));
#else
  EXPECT_EQ(get_app_data_dir(), dir_.path() / ".cinefold");
#endif
}

TEST_F(AppDataDir, FailsWhenAFileStandsInItsPlace) {
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // directory is asked for.
  std::ofstream(dir_.path() / ".cinefold") << "not a folder";
  test::set_environment_variable("APPDATA", base::utf8_of(dir_.path()));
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
