/*
 * Checks that one run decodes a picture once and shares it. The first two tests produce a poster
 * or icon, replace the logo or mask on disk, produce it again from the same PosterAssets and
 * expect the old picture, then load fresh assets and expect the new one. The last test asks a
 * PictureCache directly, from eight threads at once and after a failed decode. The order matters
 * throughout: the file must be used once before it is replaced, or there is no earlier picture to
 * keep.
 */
#include "core/imaging/picture_cache.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/imaging/composite_poster.h"
#include "core/imaging/folder_icon.h"
#include "core/imaging/ico_entry.h"
#include "core/imaging/image_codec.h"
#include "core/imaging/logo_and_text.h"
#include "core/store/atomic_file.h"
#include "support/imaging_test_support.h"
#include "support/test_app.h"

namespace reelnest::imaging {
namespace {

using test_support::solid;

constexpr Rgb MAGENTA{255, 0, 255};
constexpr Rgb GREEN{0, 200, 0};
constexpr Rgb GREY{60, 60, 60};

// The engine is seeded anew on each call, so two calls draw the same random numbers and a
// difference in pixels can come only from the assets.
Raster branded(const base::Context& ctx, const PosterAssets& assets) {
  RandomEngine random(3);
  return add_logo_and_text(ctx, assets, random, solid(500, 750, GREY), assets.logo_file,
                           assets.watermark_text, "top-right", {60, 60});
}

// The sizes ascend, so index 6 is the 256 pixel image that the tests sample.
std::vector<Raster> icon_images(const std::filesystem::path& icon) {
  const std::string ico = store::read_whole_file(icon);
  std::vector<Raster> images;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    images.push_back(decode_image(ico_entry_bytes(ico, size)));
  }
  return images;
}

bool same_pixels(const std::vector<Raster>& a, const std::vector<Raster>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].width != b[i].width || a[i].bands != b[i].bands || a[i].pixels != b[i].pixels) {
      return false;
    }
  }
  return true;
}

// A logo replaced on disk during the run is not read again: every poster and info poster of the
// run shows the logo as it was at its first use, with the same pixels; the next run reads it anew.
TEST(RunPictures, TheLogoIsDecodedOncePerRun) {
  test::TestApp app;
  const PosterAssets assets = test_support::test_assets(app.root(), true, MAGENTA);
  const Raster first = branded(app.context(), assets);
  store::write_file_atomically(assets.logo_file, encode_png(solid(60, 60, GREEN)));

  const PosterAssets copy = assets;  // a poster job's copy shares the run's pictures
  const Raster second = branded(app.context(), copy);
  EXPECT_EQ(second.pixels, first.pixels);
  // A 60 x 60 logo starts at x 430, y 10 of the 500 wide poster and the frame adds 8, so this
  // pixel lies near the logo's middle.
  EXPECT_EQ(second.rgb(8 + 460, 8 + 40), MAGENTA);
  RandomEngine random(1);
  PosterStudio studio{assets, random, ""};
  const Raster composite =
      create_composite_poster(app.context(), studio, solid(500, 750, GREY), solid(500, 750, GREY),
                              store::Json{{"عنوان", "x"}}, "y", app.root() / "composite.jpg");
  EXPECT_EQ(composite.rgb(12 + 110, 12 + 110), MAGENTA);

  // Passing false leaves the green logo on disk, so the new assets have that one to read.
  const PosterAssets next_run = test_support::test_assets(app.root(), false);
  EXPECT_EQ(branded(app.context(), next_run).rgb(8 + 460, 8 + 40), GREEN);
}

TEST(RunPictures, TheFolderMaskIsDecodedOncePerRun) {
  test::TestApp app;
  const PosterAssets assets = test_support::test_assets(app.root(), false);
  const auto poster = app.root() / "poster.jpg";
  store::write_file_atomically(poster, test_support::solid_jpeg(532, 782, {20, 90, 200}));
  const auto mask = app.root() / "folder_mask.png";
  const auto icon = app.root() / "foldericon.ico";
  ASSERT_TRUE(create_folder_icon_from_poster(app.context(), assets, poster, icon, mask, "Up"));
  const std::vector<Raster> first = icon_images(icon);
  EXPECT_EQ(first[6].rgba(250, 5).a, 0);  // the folder's shape leaves the top right corner out
  store::write_file_atomically(mask, encode_png(solid(100, 100, Rgb{255, 255, 255})));

  ASSERT_TRUE(create_folder_icon_from_poster(app.context(), assets, poster, icon, mask, "Up"));
  EXPECT_TRUE(same_pixels(icon_images(icon), first));

  const PosterAssets next_run = test_support::test_assets(app.root(), false);
  ASSERT_TRUE(create_folder_icon_from_poster(app.context(), next_run, poster, icon, mask, "Up"));
  // The pixel that was transparent under the first mask is opaque under the white one, which shows
  // the new mask was read.
  EXPECT_EQ(icon_images(icon)[6].rgba(250, 5).a, 255);
}

TEST(RunPictures, ThreadsAskingAtOnceShareOnePictureAndAFailureIsTriedAgain) {
  test::TempDir dir;
  const auto path = dir.path() / "i.png";
  test::write_text(path, "not a picture");
  PictureCache pictures;
  EXPECT_THROW(pictures.picture(path), ImageDecodeError);

  store::write_file_atomically(path, encode_png(solid(256, 256, Rgba{10, 20, 30, 128})));
  // Sized before the threads start: each thread writes its own element and nothing reallocates, so
  // no lock is needed here.
  std::vector<std::shared_ptr<const Raster>> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&, i] { seen[i] = pictures.picture(path, 4, 100, 100); });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (const auto& picture : seen) {
    // Comparing shared pointers compares addresses, so equal pixels in separate copies would not
    // pass.
    EXPECT_EQ(picture, seen.front());
  }
  ASSERT_EQ(seen.front()->width, 100);
  EXPECT_EQ(seen.front()->rgba(50, 50), (Rgba{10, 20, 30, 128}));
  // Asking without a size gives the full 256 pixels, not the 100 pixel picture cached for the same
  // path.
  EXPECT_EQ(pictures.picture(path)->width, 256);
  EXPECT_EQ(pictures.picture(path), pictures.picture(path));
}

}  // namespace
}  // namespace reelnest::imaging
