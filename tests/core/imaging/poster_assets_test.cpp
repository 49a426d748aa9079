/*
 * Loads the poster assets before and after a font of the same name appears in the user's folder,
 * and expects the user's copy to take the packaged one's place, not to join it.
 */
#include "core/imaging/poster_assets.h"

#include <gtest/gtest.h>

#include "support/test_app.h"

namespace reelnest::imaging {
namespace {

TEST(PosterAssets, TheUsersOwnPosterFontComesBeforeTheProgramsResources) {
  test::TempDir resources;
  test::TempDir user;
  std::filesystem::create_directories(resources.path() / "fonts");
  test::write_text(resources.path() / "fonts" / "BYekan+ Bold.ttf", "packaged font");

  const PosterAssets packaged = load_poster_assets(resources.path(), "", user.path());
  ASSERT_EQ(packaged.fonts.size(), 1u);
  EXPECT_EQ(*packaged.fonts[0].bytes, "packaged font");

  std::filesystem::create_directories(user.path() / "fonts");
  test::write_text(user.path() / "fonts" / "BYekan+ Bold.ttf", "user font");
  const PosterAssets own = load_poster_assets(resources.path(), "", user.path());
  ASSERT_EQ(own.fonts.size(), 1u);
  EXPECT_EQ(own.fonts[0].path, user.path() / "fonts" / "BYekan+ Bold.ttf");
  EXPECT_EQ(*own.fonts[0].bytes, "user font");
  // The logo path is filled in although no such file was written to the resources folder.
  EXPECT_EQ(own.logo_file, resources.path() / "i.png");
}

}  // namespace
}  // namespace reelnest::imaging
