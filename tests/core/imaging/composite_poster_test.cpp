#include "core/imaging/composite_poster.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "core/artwork/composite_images.h"
#include "core/imaging/image_codec.h"
#include "core/imaging/poster_facts.h"
#include "core/imaging/poster_font.h"
#include "support/fake_http_server.h"
#include "support/imaging_test_support.h"
#include "support/test_app.h"

namespace reelnest::imaging {
namespace {

using test_support::fnv1a;

constexpr int F = 12;  // the final frame moves everything by its width

// A picture whose every pixel differs from its neighbours, the same on every run.
Raster pattern(int w, int h, int bands, std::uint32_t seed) {
  Raster image(w, h, bands);
  // The multiplication spreads small seeds over all 32 bits. Adding 1 keeps seed 0 from giving
  // state 0, where the xorshift below would stay for good.
  std::uint32_t state = seed * 2654435761u + 1u;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // A ramp that rises by one every seven bytes plus noise of 0 to 63, wrapped at 256. Byte 1750
    // has ramp 250; with noise 10 it becomes 260 & 255 = 4.
    image.pixels[i] = static_cast<std::uint8_t>((i / 7 + (state & 63)) & 255);
  }
  return image;
}

// The tolerance is inclusive and applies to each channel separately, so a single channel off by 7
// fails the default. It serves colours that JPEG coding or scaling may shift; drawn frames are
// compared exactly instead.
bool near(Rgb a, Rgb b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

class Composite : public ::testing::Test {
 protected:
  Composite()
      : assets_(test_support::test_assets(app_.root())),
        random_(5),
        studio_{assets_, random_, server_.base_url()} {}

  Raster render(const std::vector<std::string>& thumbnails, const store::Json& credits,
                const Raster& poster1, MissingPictures* missing = nullptr) {
    const store::Json info{{"عنوان", "پدرخوانده"},  {"امتیاز IMDb", 9.2}, {"بودجه", 0},
                           {"ژانر", "جنایی، درام"}, {"کارگردان", "-"},    {"سال", 1972}};
    return create_composite_poster(
        app_.context(), studio_, poster1, test_support::solid(500, 750, Rgb{30, 160, 60}), info,
        "داستان خانواده‌ای مافیایی در نیویورک که رهبری "
        "آن "
        "از "
        "پدر "
        "به "
        "پسر می‌رسد.",
        app_.root() / "composite.jpg",
        artwork::fetch_composite_images(app_.context(), studio_.image_base, thumbnails, credits),
        missing);
  }

  test::TestApp app_;
  test::FakeHttpServer server_;
  PosterAssets assets_;
  RandomEngine random_;
  PosterStudio studio_;
};

TEST_F(Composite, LaysOutPosterFramesThumbnailsAndPortraits) {
  const Rgb slot_colors[] = {
      {255, 140, 0}, {128, 0, 255}, {255, 0, 80}, {255, 220, 0}, {0, 150, 255}};
  std::vector<std::string> thumbnails;
  for (int i = 0; i < 6; ++i) {
    const std::string path = "/t/p/w500/" + std::to_string(i) + ".jpg";
    server_.serve(path,
                  test_support::image_route(test_support::solid_jpeg(500, 750, {200, 200, 200})));
    thumbnails.push_back(server_.url(path));
  }
  server_.serve("/t/p/w185/a.jpg",
                test_support::image_route(test_support::solid_jpeg(185, 278, {250, 250, 0})));
  server_.serve("/t/p/w185/b.jpg",
                test_support::image_route(std::string(100, 'x')));  // too small: skipped
  const store::Json credits{{"cast",
                             {{{"name", "Al Pacino"}, {"profile_path", "/a.jpg"}},
                              {{"name", "No Photo"}, {"profile_path", nullptr}},
                              {{"name", "Small"}, {"profile_path", "/b.jpg"}},
                              {{"name", "Marlon Brando"}, {"profile_path", "/a.jpg"}},
                              {{"name", "Fifth"}, {"profile_path", "/a.jpg"}}}}};
  MissingPictures missing{-1, -1};
  const Raster poster =
      render(thumbnails, credits, test_support::solid(532, 782, Rgb{0, 150, 255}), &missing);
  test_support::keep_for_viewing(poster, "composite_poster");

  ASSERT_EQ(poster.width, 2024);
  ASSERT_EQ(poster.height, 1524);
  EXPECT_EQ(read_image_file(app_.root() / "composite.jpg").width, 2024);
  EXPECT_EQ(server_.request_count("/t/p/w500/5.jpg"), 0);  // five thumbnails at most
  // Poster frame rings on its left edge, then the poster itself.
  EXPECT_EQ(poster.rgb(F + 1300, F + 500), (Rgb{100, 200, 255}));
  EXPECT_EQ(poster.rgb(F + 1306, F + 500), (Rgb{49, 98, 125}));
  EXPECT_EQ(poster.rgb(F + 1317, F + 500), (Rgb{6, 13, 16}));
  EXPECT_EQ(poster.rgb(F + 1950, F + 500), (Rgb{100, 200, 255}));
  EXPECT_TRUE(near(poster.rgb(F + 1625, F + 500), {30, 160, 60}));
  EXPECT_EQ(poster.rgb(F + 10, F + 500), (Rgb{100, 200, 255}));  // panel frame
  // The background: the poster's colour darkened to 75/255.
  EXPECT_TRUE(near(poster.rgb(F + 700, F + 1040), {0, 44, 75}, 2));
  // Thumbnail slots at x0 = 350, 266 apart, outlined in their colours.
  for (int i = 0; i < 5; ++i) {
    const int x = F + 350 + i * 266;
    EXPECT_EQ(poster.rgb(x + 1, F + 1200), slot_colors[i]) << i;
    EXPECT_TRUE(near(poster.rgb(x + 118, F + 1200), {200, 200, 200})) << i;
  }
  // Two portraits kept (the photo-less and the tiny one skipped): centred from x = 910.
  EXPECT_TRUE(near(poster.rgb(F + 910 + 40, F + 1420), {250, 250, 0}));
  EXPECT_TRUE(near(poster.rgb(F + 1010 + 40, F + 1420), {250, 250, 0}));
  EXPECT_FALSE(near(poster.rgb(F + 860 + 40, F + 1420), {250, 250, 0}));
  // The tiny portrait is missing from the poster; the photo-less one was never there.
  EXPECT_EQ(missing, (MissingPictures{0, 1}));
  EXPECT_EQ(app_.log_messages(),
            std::vector<std::string>{"عکس بازیگر Small خیلی کوچک یا خالی است."});
}

// Calls create_composite_poster directly because render has fixed facts and a fixed summary. The
// overlong texts come from the fixture file, and stray text is found by looking for its white
// colour.
TEST_F(Composite, HostileLengthsStayOffTheFramesAndThumbnailCornersAreRound) {
  const store::Json hostile = test::fixture_json("imaging/hostile_lengths.json")["cases"][0];
  server_.serve("/t.jpg",
                test_support::image_route(test_support::solid_jpeg(500, 750, {200, 200, 200})));
  server_.serve("/t/p/w185/a.jpg",
                test_support::image_route(test_support::solid_jpeg(185, 278, {250, 250, 0})));
  store::Json cast = store::Json::array();
  for (const store::Json& name : hostile["cast"]) {
    cast.push_back({{"name", name}, {"profile_path", "/a.jpg"}});
  }
  // The dark first poster matters: its darkened background cannot come near white. Neither can the
  // grey thumbnails, since a tolerance of 30 accepts channels from 225 up, so what gets counted is
  // text.
  const Raster poster = create_composite_poster(
      app_.context(), studio_, test_support::solid(532, 782, Rgb{40, 40, 90}),
      test_support::solid(500, 750, Rgb{30, 160, 60}), hostile["info_dict"],
      hostile["summary"].get<std::string>(), app_.root() / "composite.jpg",
      artwork::fetch_composite_images(app_.context(), studio_.image_base,
                                      std::vector<std::string>(5, server_.url("/t.jpg")),
                                      store::Json{{"cast", cast}}));
  test_support::keep_for_viewing(poster, "composite_hostile_lengths");
  // No white ink on the panel's frame or left of it, and none below the panel's frame above
  // the thumbnails.
  int white = 0;
  for (int y = F + 50; y < F + 1055; ++y) {
    for (int x = 0; x < F + 28; ++x) {
      white += near(poster.rgb(x, y), {255, 255, 255}, 30) ? 1 : 0;
    }
  }
  // Stops at 1055 because the thumbnails begin there.
  for (int y = F + 1008; y < F + 1055; ++y) {
    for (int x = F + 28; x < F + 1282; ++x) {
      white += near(poster.rgb(x, y), {255, 255, 255}, 30) ? 1 : 0;
    }
  }
  EXPECT_EQ(white, 0);
  // The first thumbnail's frame: its inside edge is a curve at the corner (the picture starts
  // further right row by row towards the top), not a square block.
  const auto picture_from = [&](int y) {
    for (int x = F + 350; x < F + 350 + 60; ++x) {
      if (near(poster.rgb(x, y), {200, 200, 200}, 12)) {
        return x - F - 350;
      }
    }
    return -1;
  };
  // A row 100 pixels down, well below the corner, gives the plain width of the frame: 10.
  EXPECT_EQ(picture_from(F + 1055 + 100), 10);
  std::set<int> starts;
  for (int y = F + 1055 + 11; y <= F + 1055 + 30; ++y) {
    const int start = picture_from(y);
    EXPECT_GT(start, 9) << y;
    // Going down, the picture may start further left or at the same place, but not further right.
    // When the row above has no picture, the 60 pixels searched serve as the limit.
    EXPECT_LE(start, picture_from(y - 1) < 0 ? 60 : picture_from(y - 1)) << y;
    starts.insert(start);
  }
  // A square corner would give the same start, 10, in every row and so a set of one; six different
  // values need a curve.
  EXPECT_GE(starts.size(), 6u);
}

// The whole poster, fixed: faster drawing must give these pixels exactly. Varied pictures
// everywhere, so that darkening, frames, pastes and the border meet every kind of pixel; a
// poster with alpha takes the background's other path. Thumbnails and portraits are drawn from
// their pictures decoded at half size.
TEST_F(Composite, GivesTheSamePixelsAsEver) {
  std::vector<std::string> thumbnails;
  for (int i = 0; i < 5; ++i) {
    const std::string path = "/t/p/w500/" + std::to_string(i) + ".jpg";
    server_.serve(path, test_support::image_route(encode_jpeg(
                            pattern(500, 750, 3, static_cast<std::uint32_t>(10 + i)), 90)));
    thumbnails.push_back(server_.url(path));
  }
  server_.serve("/t/p/w185/a.jpg",
                test_support::image_route(encode_jpeg(pattern(185, 278, 3, 20), 90)));
  const store::Json credits{{"cast",
                             {{{"name", "Al Pacino"}, {"profile_path", "/a.jpg"}},
                              {{"name", "Marlon Brando"}, {"profile_path", "/a.jpg"}}}}};
  const CompositeImages images =
      artwork::fetch_composite_images(app_.context(), studio_.image_base, thumbnails, credits);
  const store::Json info{{"عنوان", "پدرخوانده"}, {"امتیاز IMDb", 9.2}, {"سال", 1972}};
  struct Case {
    int poster1_bands;
    std::uint64_t hash;
  };
  for (const Case c : {Case{3, 0x78bc84538e9c57f6ull}, Case{4, 0xfaba283cd0d864f7ull}}) {
    RandomEngine random(7);
    PosterStudio studio{assets_, random, server_.base_url()};
    const Raster poster =
        render_composite_poster(app_.context(), studio, pattern(532, 782, c.poster1_bands, 1),
                                pattern(500, 750, 3, 2), info, "خلاصه", images);
    test_support::keep_for_viewing(poster, "composite_pattern_" + std::to_string(c.poster1_bands));
    EXPECT_EQ(fnv1a(poster), c.hash) << c.poster1_bands << " bands";
  }
  // A thumbnail given its decoded picture (the second poster's, when its bytes are the same) is
  // drawn from it, whole: only that thumbnail takes it, and any other picture changes it.
  CompositeImages shared = images;
  const std::string& first = images.thumbnails[0].body;
  artwork::share_decoded_picture(
      shared, first, std::make_shared<const Raster>(as_rgb_or_rgba(decode_image(first))));
  ASSERT_TRUE(shared.thumbnails[0].decoded);
  EXPECT_FALSE(shared.thumbnails[1].decoded);
  RandomEngine random(7);
  PosterStudio studio{assets_, random, server_.base_url()};
  EXPECT_EQ(fnv1a(render_composite_poster(app_.context(), studio, pattern(532, 782, 3, 1),
                                          pattern(500, 750, 3, 2), info, "خلاصه", shared)),
            0x5b1056027cc892f9ull);
  shared.thumbnails[0].decoded = std::make_shared<const Raster>(pattern(500, 750, 3, 99));
  RandomEngine again(7);
  PosterStudio other{assets_, again, server_.base_url()};
  EXPECT_NE(fnv1a(render_composite_poster(app_.context(), other, pattern(532, 782, 3, 1),
                                          pattern(500, 750, 3, 2), info, "خلاصه", shared)),
            0x5b1056027cc892f9ull);
  EXPECT_TRUE(app_.log_messages().empty());
}

TEST_F(Composite, MissingImagesLeaveTheirSlotsEmptyAndSmallPostersGiveBlackBands) {
  server_.serve("/tiny.jpg", test_support::image_route("tiny"));
  server_.serve("/broken.jpg", test_support::image_route(std::string(5000, 'q')));
  MissingPictures missing;
  const Raster poster =
      render({server_.url("/tiny.jpg"), server_.url("/broken.jpg")}, store::Json::object(),
             test_support::solid(300, 200, Rgb{255, 255, 255}), &missing);
  EXPECT_EQ(poster.width, 2024);
  EXPECT_EQ(missing, (MissingPictures{2, 0}));
  EXPECT_EQ(poster.rgb(F + 100, F + 300), (Rgb{0, 0, 0}));  // outside the 300 x 200 poster
  const auto messages = app_.log_messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "پوستر کوچک دریافتی خیلی کوچک یا خالی است.");
  EXPECT_TRUE(messages[1].starts_with("خطا در باز کردن یا تبدیل عکس کوچک: "));
}

// The parent directories do not exist and must not be created. Drawing itself has to get through
// tiny posters, no facts and an empty summary before the save fails; the error is both logged,
// with the picture's mode, and thrown to the caller.
TEST_F(Composite, AnUnwritablePathFailsWithTheLoggedErrorAndNoFile) {
  const auto path = app_.root() / "no" / "such" / "dir" / "c.jpg";
  EXPECT_THROW(
      create_composite_poster(app_.context(), studio_, test_support::solid(10, 10, Rgb{}),
                              test_support::solid(10, 10, Rgb{}), store::Json::object(), "", path),
      std::exception);
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_EQ(app_.log_messages().size(), 1u);
  EXPECT_TRUE(app_.log_messages()[0].starts_with("خطا در ذخیره پوستر ترکیبی: "));
  EXPECT_NE(app_.log_messages()[0].find(" | حالت تصویر: RGB"), std::string::npos);
}

// Floating-point numbers keep a decimal, so 8.0 does not shrink to "8", while integers get none.
// Zero, "-", empty text and null give no value, which is different from giving an empty string.
TEST(CompositeText, FactValuesAndSummaryWrapping) {
  EXPECT_EQ(fact_text(8.0), "8.0");
  EXPECT_EQ(fact_text(7.25), "7.25");
  EXPECT_EQ(fact_text(1500000), "1500000");
  EXPECT_EQ(fact_text("درام"), "درام");
  for (const store::Json& skipped :
       {store::Json(0), store::Json(0.0), store::Json("-"), store::Json(""), store::Json()}) {
    EXPECT_FALSE(fact_text(skipped).has_value()) << skipped.dump();
  }
  test::TempDir dir;
  const PosterAssets assets = test_support::test_assets(dir.path(), false);
  const PosterFont font(assets, 32);
  const std::string long_word(400, 'W');
  const auto lines = wrap_summary("one  two\nthree " + long_word + " four", font, 1260);
  // The word too wide for a line is broken between its characters, never drawn past the edge.
  ASSERT_GE(lines.size(), 3u);
  // The double space and the line break each count as a single gap between words.
  EXPECT_EQ(lines.front(), "one two three");
  std::string rejoined;
  for (const std::string& line : lines) {
    EXPECT_LE(font.measure(line), 1260) << line;
    // The bar marks line ends and does not occur in the text, so it can be searched for and
    // removed again.
    rejoined += line + "|";
  }
  // The first "|W" must come right after the first line: "one two three" is 13 long, so the
  // position is 13.
  EXPECT_EQ(rejoined.find("|W"), lines.front().size());  // the long word starts its own line
  std::erase(rejoined, '|');
  std::erase(rejoined, ' ');
  // With bars and spaces gone, the letters must match the input exactly: breaking the long word
  // may neither lose nor repeat a character.
  EXPECT_EQ(rejoined, "onetwothree" + long_word + "four");
}

}  // namespace
}  // namespace reelnest::imaging
