#include "core/imaging/picture_decodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "core/imaging/image_codec.h"

namespace reelnest::imaging {
namespace {

std::string jpeg_of(int width, int height, std::uint8_t shade) {
  Raster image(width, height, 3, shade);
  image.at(width / 2, height / 2)[0] = 255;  // not flat, so two shades never share bytes
  return encode_jpeg(image, 90);
}

TEST(PictureDecodes, ABodyIsDecodedOnceWhateverItIsDrawnAtWhenItComesWhole) {
  PictureDecodes pictures;
  const std::string poster = jpeg_of(500, 750, 90);
  // The poster as the poster job, the info poster's second poster, a thumbnail and a season
  // ask for it.
  const auto first = pictures.picture(poster, fitted_within({2000, 3000}));
  EXPECT_EQ(pictures.picture(poster, drawn_at_least({650, 975})), first);
  EXPECT_EQ(pictures.picture(poster, drawn_at_least({220, 330})), first);
  EXPECT_EQ(pictures.picture(poster, {}), first);
  EXPECT_EQ(pictures.decodes(), 1);
  EXPECT_EQ(first->width, 500);
  EXPECT_EQ(first->height, 750);
  EXPECT_EQ(first->bands, 3);

  const auto other = pictures.picture(jpeg_of(500, 750, 200), {});
  EXPECT_NE(other, first);
  EXPECT_EQ(pictures.decodes(), 2);
}

TEST(PictureDecodes, AReducedOrShrunkPictureServesOnlyTheSameAsk) {
  PictureDecodes pictures;
  // 17 MB of pixels: past the size from which a decode is reduced to what it is drawn at.
  const std::string large = jpeg_of(2400, 2400, 60);
  const auto thumbnail = pictures.picture(large, drawn_at_least({220, 330}));
  EXPECT_LT(thumbnail->width, 2400);
  EXPECT_GE(thumbnail->height, 330);
  const auto poster = pictures.picture(large, fitted_within({2000, 3000}));
  EXPECT_EQ(poster->width, 2000) << "not the thumbnail's reduced picture";
  EXPECT_EQ(poster->height, 2000);
  const auto whole = pictures.picture(large, fitted_within({3000, 3000}));
  EXPECT_EQ(whole->width, 2400) << "not the poster's shrunk picture";
  EXPECT_EQ(pictures.picture(large, drawn_at_least({220, 330})), thumbnail);
  EXPECT_EQ(pictures.decodes(), 3);
  // The whole picture serves any ask that keeps it whole.
  EXPECT_EQ(pictures.picture(large, {}), whole);
  EXPECT_EQ(pictures.decodes(), 3);
}

TEST(PictureDecodes, APictureDrawnSmallIsDecodedReducedUnlessAWholeDecodeIsThere) {
  PictureDecodes pictures;
  // A thumbnail of a poster that nothing else draws: the decoder halves it, no less than asked.
  const std::string thumbnail_only = jpeg_of(500, 750, 90);
  const auto reduced = pictures.picture(thumbnail_only, drawn_small({220, 330}));
  EXPECT_EQ(reduced->width, 250);
  EXPECT_EQ(reduced->height, 375);
  // The poster itself is not served by the thumbnail's halved picture.
  const auto whole = pictures.picture(thumbnail_only, {});
  EXPECT_EQ(whole->width, 500);
  EXPECT_EQ(pictures.decodes(), 2);

  // The second poster, decoded whole first, also serves its thumbnail: no second decode.
  const std::string second_poster = jpeg_of(500, 750, 150);
  const auto large = pictures.picture(second_poster, drawn_at_least({650, 975}));
  EXPECT_EQ(pictures.picture(second_poster, drawn_small({220, 330})), large);
  EXPECT_EQ(pictures.decodes(), 3);
  // Drawn small but larger than half: decoded whole.
  EXPECT_EQ(pictures.picture(jpeg_of(185, 278, 60), drawn_small({100, 100}))->width, 185);
}

TEST(PictureDecodes, AFailedDecodeIsNotRemembered) {
  PictureDecodes pictures;
  const std::string broken = jpeg_of(100, 150, 30).substr(0, 300);
  EXPECT_THROW(pictures.picture(broken, {}), ImageDecodeError);
  EXPECT_THROW(pictures.picture(broken, {}), ImageDecodeError);
  EXPECT_EQ(pictures.decodes(), 0);
}

TEST(PictureDecodes, ForgettingLetsThePicturesGoAndKeepsTheCount) {
  PictureDecodes pictures;
  const std::string poster = jpeg_of(50, 75, 10);
  const std::weak_ptr<const Raster> held = pictures.picture(poster, {});
  pictures.forget();
  EXPECT_TRUE(held.expired());
  pictures.picture(poster, {});
  EXPECT_EQ(pictures.decodes(), 2);
}

TEST(PictureDecodes, ThreadsAskingForOneBodyDecodeItOnce) {
  PictureDecodes pictures;
  const std::string poster = jpeg_of(500, 750, 120);
  std::vector<std::shared_ptr<const Raster>> got(4);
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < got.size(); ++i) {
      threads.emplace_back([&, i] {
        got[i] = pictures.picture(poster, drawn_at_least({650, 975}));
      });
    }
  }
  EXPECT_EQ(pictures.decodes(), 1);
  for (const auto& picture : got) {
    EXPECT_EQ(picture, got.front());
  }
}

}  // namespace
}  // namespace reelnest::imaging
