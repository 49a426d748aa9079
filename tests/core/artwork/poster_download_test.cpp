/*
 * Drives download_poster from request to finished file against a local HTTP server and checks what
 * it leaves behind: the saved JPEG, the log, the pauses between tries and the returned outcome. A
 * test serves pictures, fills in the fixture's request, calls run() and reads the poster back from
 * disk. The saved size tells which path was taken, since one frame adds 16 pixels to each
 * dimension: a downloaded poster gets two frames, a custom one gets one. Log lines, pauses and
 * request counts build up within a test, so a test with several runs has to clear them or count
 * across runs.
 */
#include "core/artwork/poster_download.h"

#include <gtest/gtest.h>

#include "core/imaging/image_codec.h"
#include "core/store/atomic_file.h"
#include "support/fake_http_server.h"
#include "support/hostile_images.h"
#include "support/imaging_test_support.h"
#include "support/test_app.h"

namespace reelnest::artwork {
namespace {

using namespace std::chrono_literals;

// Members are built in the order they are declared. assets_ needs the root of app_, and studio_
// takes assets_, random_ and the server's address, so studio_ has to stay below them. GoogleTest
// makes a new fixture for each test, so request_ and waits_ do not carry over from one test to the
// next.
class PosterDownload : public ::testing::Test {
 protected:
  PosterDownload()
      : assets_(imaging::test_support::test_assets(app_.root())),
        random_(3),
        studio_{assets_, random_, server_.base_url()} {
    // A stalled download can cost this long on each of its three tries, so a larger value slows
    // the retry tests.
    app_.waits().poster_timeout = 300ms;
    // Pauses are recorded in milliseconds instead of slept, so a job that gives up shows as {2000,
    // 4000} without six seconds going by.
    studio_.wait = [this](std::chrono::milliseconds pause) { waits_.push_back(pause.count()); };
    request_.full_path = app_.root() / "title";
    std::filesystem::create_directories(request_.full_path);  // the batch run makes it first
    // The colon matters: it is dropped from the name on disk, which is why poster_file() looks for
    // "Film One_1.jpg".
    request_.filename = "Film: One_1.jpg";
  }

  // Passes request_ as it stands at the time of the call, so a test can change it and run the job
  // again. Without an argument there is no custom poster and the job goes to request_.poster_url.
  PosterOutcome run(std::optional<std::filesystem::path> custom = std::nullopt) {
    return download_poster(app_.context(), studio_, custom, request_);
  }
  std::filesystem::path poster_file() const { return request_.full_path / "Film One_1.jpg"; }
  // Compares whole messages. Where a message ends in a detail that varies, the tests match its
  // start instead.
  bool logged(std::string_view message) const {
    for (const auto& line : app_.log_messages()) {
      if (line == message) {
        return true;
      }
    }
    return false;
  }
  // Supplies what the composite needs beside the main poster: a second poster, the info dictionary
  // and a summary. Without them the job logs each as False, as the first test checks. This
  // overwrites extra_posters, so a test that brings its own second poster has to set it
  // afterwards.
  void give_composite_material() {
    request_.extra_posters = {imaging::test_support::solid_jpeg(500, 750, {10, 80, 160})};
    request_.info_dict = store::Json{{"عنوان", "فیلم"}, {"سال", 2020}};
    request_.summary = "خلاصه";
  }

  test::TestApp app_;
  test::FakeHttpServer server_;
  imaging::PosterAssets assets_;
  imaging::RandomEngine random_;
  imaging::PosterStudio studio_;
  PosterRequest request_;
  std::vector<std::chrono::milliseconds::rep> waits_;
};

TEST_F(PosterDownload, FinishesADownloadedPosterWithTwoFrames) {
  server_.serve("/t/p/w500/a.jpg", imaging::test_support::image_route(
                                       imaging::test_support::solid_jpeg(500, 750, {60, 60, 60})));
  request_.poster_url = server_.url("/t/p/w500/a.jpg");
  request_.trailer_urls = {"https://reelnest.example/watch?v=k"};
  request_.title = "فیلم";
  ASSERT_TRUE(run());
  const imaging::Raster saved = imaging::read_image_file(poster_file());
  // Two frames add 16 pixels each to both dimensions: 500 + 32 = 532 and 750 + 32 = 782.
  EXPECT_EQ(saved.width, 532);
  EXPECT_EQ(saved.height, 782);
  EXPECT_TRUE(
      std::filesystem::exists(request_.full_path / std::filesystem::path(u8"فیلم - تیزر.url")));
  EXPECT_TRUE(logged("پوستر با موفقیت دانلود شد: Film One_1.jpg"));
  // Having no material for a composite is reported in the log, and the poster still counts as
  // saved.
  EXPECT_TRUE(logged("شرایط ساخت پوستر ترکیبی فراهم نیست:"));
  EXPECT_TRUE(logged("پوستر دوم: False, info_dict: False, summary: False"));
  // No recorded pause means that the first try succeeded.
  EXPECT_TRUE(waits_.empty());
}

TEST_F(PosterDownload, APosterLargerThanAnyTmdbHasIsShrunkToFitBeforeItIsFinished) {
  // 16 bits a sample and 4200 x 4200: 141 MB as it came, 71 MB at 8 bits, in a 70 KB file.
  server_.serve("/big.png",
                imaging::test_support::image_route(imaging::test_support::sixteen_bit_png(
                    4200, 4200, {200, 40, 40, 255}, {40, 40, 200, 255})));
  request_.poster_url = server_.url("/big.png");
  give_composite_material();
  const PosterOutcome outcome = run();
  ASSERT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.composite, true);
  const imaging::Raster saved = imaging::read_image_file(poster_file());
  // 2000 x 2000 inside MAX_POSTER_SIZE, then two frames of 16.
  EXPECT_EQ(saved.width, 2032);
  EXPECT_EQ(saved.height, 2032);
  // The two points lie left and right of the middle of the 2032-pixel width, one in the red part
  // and one in the blue, so the shrunk picture must still have both colours in their places. The
  // tolerance of 4 leaves room for the loss of JPEG compression.
  EXPECT_NEAR(saved.rgb(500, 1500).r, 200, 4);
  EXPECT_NEAR(saved.rgb(1500, 1500).b, 200, 4);
}

TEST_F(PosterDownload, FetchesThroughTheProxySetting) {
  test::FakeHttpServer proxy;
  proxy.serve("/t/p/w500/b.jpg", imaging::test_support::image_route(
                                     imaging::test_support::solid_jpeg(500, 750, {90, 20, 20})));
  app_.http().proxy = proxy.base_url();
  // The proxy is asked for the absolute URL; reelnest.example is never resolved here.
  request_.poster_url = "http://reelnest.example/t/p/w500/b.jpg";
  ASSERT_TRUE(run());
  EXPECT_EQ(imaging::read_image_file(poster_file()).width, 532);
  // Counted at the proxy and not at server_, so 1 shows that the request really went by way of the
  // setting.
  EXPECT_EQ(proxy.request_count("/t/p/w500/b.jpg"), 1);
}

// A JPEG whose frame header declares `width` x `height` over a tiny picture.
std::string jpeg_declaring(std::uint16_t width, std::uint16_t height) {
  std::string bytes = imaging::test_support::solid_jpeg(16, 16, {5, 5, 5});
  // FF C0 marks a baseline frame header. After the marker come a two-byte length and one byte of
  // sample precision, so the height starts at offset 5 and the width at offset 7, both high byte
  // first. For 10000 x 6000, the height 6000 = 0x1770 is written as 17 70 and the width 10000 =
  // 0x2710 as 27 10. This relies on solid_jpeg writing a baseline JPEG, in which that marker is
  // present.
  const std::size_t frame = bytes.find("\xFF\xC0");
  bytes[frame + 5] = static_cast<char>(height >> 8);
  bytes[frame + 6] = static_cast<char>(height & 0xFF);
  bytes[frame + 7] = static_cast<char>(width >> 8);
  bytes[frame + 8] = static_cast<char>(width & 0xFF);
  return bytes;
}

// A body can arrive in full and still be no poster. Each case has to use up its three tries, leave
// no file and give its own reason. The 1024-byte body is refused as no data at all, while the
// longer error page gets as far as the check for a complete image and is refused there.
TEST_F(PosterDownload, ABodyThatIsNoCompleteImageIsAFailedTryAndNeverSaved) {
  const std::string poster = imaging::test_support::solid_jpeg(500, 750, {60, 90, 120});
  struct Case {
    const char* name;
    std::string body;
    std::string reason;  // the start of the failure the job reports
  };
  // The last case declares 10000 x 6000, which is 60 megapixels and past the limit of 50. The 2000
  // bytes of padding make its body longer than the 1024 bytes that the first case sees refused as
  // no data, so the declared size is what decides.
  const Case cases[] = {
      {"tiny body", std::string(1024, 'z'), "هیچ دادهای برای پوستر دانلود نشد: "},
      {"error page", "<html><body>" + std::string(4000, 'x') + "</body></html>",
       "پوستر دریافتشده تصویر کاملی نیست (Film One_1.jpg): "},
      {"cut-off JPEG", poster.substr(0, poster.size() * 6 / 10),
       "پوستر دریافتشده تصویر کاملی نیست (Film One_1.jpg): image file is truncated"},
      {"cut-off PNG",
       imaging::encode_png(imaging::test_support::solid(300, 400, imaging::Rgb{1, 2, 3}))
           .substr(0, 1500),
       "پوستر دریافتشده تصویر کاملی نیست (Film One_1.jpg): "},
      {"a JPEG repeating its scans", imaging::test_support::repeated_scan_jpeg(600, 900, 3000),
       "پوستر دریافتشده تصویر کاملی نیست (Film One_1.jpg): cannot identify image file: a JPEG of "
       "more than 100 scans"},
      {"over 50 megapixels", jpeg_declaring(10000, 6000) + std::string(2000, '\0'),
       "پوستر دریافتشده تصویر کاملی نیست (Film One_1.jpg): image declares more than 50 "
       "megapixels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.serve("/p.jpg", imaging::test_support::image_route(c.body));
    request_.poster_url = server_.url("/p.jpg");
    // The cases share one fixture, so pauses and request counts are cleared to make the figures
    // below belong to this case alone. The log is not cleared, which is why just its last line is
    // checked.
    waits_.clear();
    server_.reset_counts();

    const PosterOutcome outcome = run();

    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(outcome.failure.starts_with(c.reason)) << outcome.failure;
    EXPECT_FALSE(std::filesystem::exists(poster_file()));
    EXPECT_EQ(server_.request_count("/p.jpg"), 3);
    // Three tries have two pauses between them, 2 seconds and then 4; nothing is waited for after
    // the last try.
    EXPECT_EQ(waits_, (std::vector<std::chrono::milliseconds::rep>{2000, 4000}));
    EXPECT_EQ(app_.log_messages().back(),
              "دانلود پوستر پس از 3 تلاش ناموفق بود: " + request_.poster_url);
  }
}

// Retrying does not depend on the kind of failure: a time-out, a path with no route and a string
// that is no URL at all each go through the same three tries and the same two pauses. What differs
// is the message logged for a try.
TEST_F(PosterDownload, RequestFailuresAreRetriedThreeTimes) {
  server_.serve("/slow.jpg", imaging::test_support::image_route(std::string(5000, 'x'), true));
  struct Case {
    std::string url;
    std::string message;
  };
  test::FakeRoute trickle = imaging::test_support::image_route(std::string(5000, 'x'));
  // This route sends its body slowly in pieces. With the image deadline cut to 400 ms below, it
  // has to end in the same time-out message as /slow.jpg.
  trickle.trickle = std::chrono::milliseconds(50);
  server_.serve("/trickle.jpg", trickle);
  app_.waits().image_deadline = 400ms;
  const Case cases[] = {
      {server_.url("/trickle.jpg"),
       "زمان دانلود پوستر به پایان رسید: " + server_.url("/trickle.jpg")},
      {server_.url("/missing.jpg"), "خطا در دانلود پوستر: "},
      {server_.url("/slow.jpg"), "زمان دانلود پوستر به پایان رسید: " + server_.url("/slow.jpg")},
      {"custom_poster_placeholder", "خطا در دانلود پوستر: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    request_.poster_url = c.url;
    waits_.clear();
    EXPECT_FALSE(run());
    EXPECT_EQ(waits_, (std::vector<std::chrono::milliseconds::rep>{2000, 4000}));
    int matching = 0;
    for (const auto& line : app_.log_messages()) {
      matching += line.starts_with(c.message) ? 1 : 0;
    }
    // At least 3 and not exactly 3, because the log runs on through the cases and two of them
    // share a message start. After /missing.jpg has logged its three lines, the placeholder case
    // finds those as well as its own.
    EXPECT_GE(matching, 3);
    EXPECT_EQ(app_.log_messages().back(), "دانلود پوستر پس از 3 تلاش ناموفق بود: " + c.url);
  }
}

TEST_F(PosterDownload, ACustomPosterIsUsedWithOneFrameAndNoComposite) {
  const auto custom = app_.root() / "custom.png";
  store::write_file_atomically(custom, imaging::encode_png(imaging::test_support::solid(
                                           400, 600, imaging::Rgba{9, 9, 9, 0})));
  // The material for a composite is all there, so the missing composite file below is owed to the
  // custom poster and not to a lack of input.
  give_composite_material();
  ASSERT_TRUE(run(custom));
  const imaging::Raster saved = imaging::read_image_file(poster_file());
  // A custom poster gets a single frame: 400 + 16 = 416 and 600 + 16 = 616.
  EXPECT_EQ(saved.width, 416);
  EXPECT_EQ(saved.height, 616);
  EXPECT_EQ(saved.rgb(200, 300),
            (imaging::Rgb{255, 255, 255}));  // transparency flattened onto white
  EXPECT_TRUE(logged("پوستر کاستوم با موفقیت ذخیره شد: Film One_1.jpg"));
  EXPECT_FALSE(std::filesystem::exists(request_.full_path / "composite_Film One_1.jpg"));
  // The custom picture replaces the download, so the server must not be asked for anything.
  EXPECT_EQ(server_.total_requests(), 0);
}

TEST_F(PosterDownload, AnUnreadableCustomPosterFallsBackToTheDownload) {
  const auto custom = app_.root() / "custom.png";
  test::write_text(custom, "not an image at all");
  server_.serve("/a.jpg", imaging::test_support::image_route(
                              imaging::test_support::solid_jpeg(500, 750, {1, 2, 3})));
  request_.poster_url = server_.url("/a.jpg");
  const PosterOutcome outcome = run(custom);
  ASSERT_TRUE(outcome.saved);
  EXPECT_TRUE(outcome.custom_unreadable);
  // Checked by position: the failure has to be the second message of the run, so a log line added
  // ahead of it shifts this index.
  EXPECT_TRUE(app_.log_messages()[1].starts_with("خطا در پردازش پوستر کاستوم: "));
  // 500 + 32 = 532: the fallback gets the two frames of a downloaded poster, not the single frame
  // of a custom one.
  EXPECT_EQ(imaging::read_image_file(poster_file()).width, 532);
}

TEST_F(PosterDownload, MakesTheCompositeWhenItsMaterialIsThere) {
  server_.serve("/a.jpg", imaging::test_support::image_route(
                              imaging::test_support::solid_jpeg(500, 750, {200, 40, 40})));
  request_.poster_url = server_.url("/a.jpg");
  give_composite_material();
  const PosterOutcome outcome = run();
  ASSERT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.composite, true);
  const imaging::Raster composite =
      imaging::read_image_file(request_.full_path / "composite_Film One_1.jpg");
  EXPECT_EQ(composite.width, 2024);
  EXPECT_EQ(composite.height, 1524);
  // The background is the poster without its blue frame: darkened red up to the canvas's
  // frame, no dark-blue bands at the sides.
  imaging::test_support::keep_for_viewing(composite, "composite_from_download");
  // The composite is 2024 wide, so its last column is 2023 and the points 2007 and 2004 mirror 16
  // and 19. Red near 59, from a poster red of 200, shows the darkening. Blue below 25 shows that
  // the poster's frame was not carried into the background.
  for (const int x : {16, 19, 2004, 2007}) {
    const imaging::Rgb p = composite.rgb(x, 1100);
    EXPECT_NEAR(p.r, 59, 8) << x;
    EXPECT_LT(p.b, 25) << x;
  }
  EXPECT_TRUE(logged("اطلاعات موجود: پوستر دوم: True, info_dict: True, summary: True"));
  EXPECT_TRUE(logged("پوستر ترکیبی با موفقیت ساخته شد"));
}

// The composite is an extra: whether its save or its second poster fails, the outcome still says
// saved, composite is false and the poster file is there.
TEST_F(PosterDownload, AFailingCompositeLeavesNoFileAndThePosterIsSaved) {
  server_.serve("/a.jpg", imaging::test_support::image_route(
                              imaging::test_support::solid_jpeg(500, 750, {200, 40, 40})));
  request_.poster_url = server_.url("/a.jpg");
  give_composite_material();
  // A folder where the composite file belongs makes its save fail after rendering.
  std::filesystem::create_directories(request_.full_path / "composite_Film One_1.jpg" / "x");
  const PosterOutcome outcome = run();
  ASSERT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.composite, false);
  // The failed save must leave alone what stood in its place. The folder is not empty, so a plain
  // remove could not clear it either.
  EXPECT_TRUE(std::filesystem::is_directory(request_.full_path / "composite_Film One_1.jpg"));
  EXPECT_EQ(imaging::read_image_file(poster_file()).width, 532);
  // Counts over the whole log, which spans both runs below, so the expected numbers are running
  // totals.
  const auto messages_starting = [this](std::string_view start) {
    int count = 0;
    for (const auto& line : app_.log_messages()) {
      count += line.starts_with(start) ? 1 : 0;
    }
    return count;
  };
  // One failed save gives two lines, one for making the composite and one for the process around
  // it. In the second run the second poster cannot be loaded, so a loading message takes the place
  // of the first line while the outer one rises from 1 to 2.
  EXPECT_EQ(messages_starting("خطا در ساخت پوستر ترکیبی: "), 1);
  EXPECT_EQ(messages_starting("خطا در فرآیند ساخت پوستر ترکیبی: "), 1);

  request_.extra_posters = {"not an image"};
  // If the folder stayed, the later check that no composite exists would find it, whatever the
  // second run did.
  std::filesystem::remove_all(request_.full_path / "composite_Film One_1.jpg");
  const PosterOutcome second = run();
  ASSERT_TRUE(second.saved);
  EXPECT_EQ(second.composite, false);
  EXPECT_EQ(messages_starting("خطا در بارگذاری پوستر دوم: "), 1);
  EXPECT_EQ(messages_starting("خطا در فرآیند ساخت پوستر ترکیبی: "), 2);
  EXPECT_FALSE(std::filesystem::exists(request_.full_path / "composite_Film One_1.jpg"));
  EXPECT_TRUE(std::filesystem::exists(poster_file()));
}

TEST_F(PosterDownload, TheOutcomeCountsTheInfoPosterPicturesThatDidNotCome) {
  const std::string picture = imaging::test_support::solid_jpeg(500, 750, {200, 40, 40});
  for (const char* path : {"/a.jpg", "/t/p/w500/b.jpg", "/t/p/w185/p.jpg"}) {
    server_.serve(path, imaging::test_support::image_route(picture));
  }
  // The path answers, but 5000 letters do not decode as an image, so the picture has to count as
  // missing just like one answered 404.
  server_.serve("/t/p/w500/broken.jpg", imaging::test_support::image_route(std::string(5000, 'q')));
  request_.poster_url = server_.url("/a.jpg");
  give_composite_material();
  // In the first case b.jpg arrives and broken.jpg does not decode, which makes one missing
  // thumbnail. The portrait /p.jpg is found under /t/p/w185 and /gone.jpg has no route, which
  // makes one missing portrait. A null profile_path means there was no picture to fetch, so the
  // second case counts none.
  const struct Case {
    const char* name;
    std::vector<std::string> thumbnails;
    store::Json cast;
    imaging::MissingPictures missing;
  } cases[] = {
      {"a broken thumbnail and a portrait answered 404",
       {server_.url("/t/p/w500/b.jpg"), server_.url("/t/p/w500/broken.jpg")},
       {{{"name", "A"}, {"profile_path", "/p.jpg"}},
        {{"name", "B"}, {"profile_path", "/gone.jpg"}}},
       {1, 1}},
      {"none that TMDB has", {}, {{{"name", "A"}, {"profile_path", nullptr}}}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    request_.extra_posters_urls = c.thumbnails;
    request_.credits_data = store::Json{{"cast", c.cast}};
    const PosterOutcome outcome = run();
    EXPECT_EQ(outcome.composite, true);
    EXPECT_EQ(outcome.missing_pictures, c.missing);
  }
}

TEST(CompositeFileName, AppendsJpgUnlessThere) {
  EXPECT_EQ(composite_file_name("a_1.jpg"), "composite_a_1.jpg");
  EXPECT_EQ(composite_file_name("a_1.JPG"), "composite_a_1.JPG");
  EXPECT_EQ(composite_file_name("a:b.png"), "composite_ab.png.jpg");
}

}  // namespace
}  // namespace reelnest::artwork

namespace reelnest::artwork {
namespace {

// A poster with grain, so that a JPEG round trip changes its pixels.
std::string grainy_jpeg(int width, int height) {
  imaging::Raster image(width, height, 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = image.at(x, y);
      pixel[0] = static_cast<std::uint8_t>((x * 7 + y * 3) % 256);
      pixel[1] = static_cast<std::uint8_t>((x * y) % 251);
      pixel[2] = static_cast<std::uint8_t>((y * 11) % 256);
    }
  }
  return imaging::encode_jpeg(image, 90);
}

TEST_F(PosterDownload, ASinglePosterIsDecodedOnceAndItsFinishedPixelsAreWhatTheFileEncodes) {
  const std::string body = grainy_jpeg(500, 750);
  server_.serve("/t/p/w500/only.jpg", imaging::test_support::image_route(body));
  request_.poster_url = server_.url("/t/p/w500/only.jpg");
  // Fetches the poster ahead of the job. The pointer is held here as well as in the request, so
  // decodes() can still be read after the run.
  const auto images = std::make_shared<const TitleImages>(
      app_.context(), std::vector<ImageWant>{{request_.poster_url, 1s, MAX_POSTER_BODY}}, nullptr,
      std::stop_token{});
  // The only poster is also the info poster's second poster, checked by decoding it first.
  give_composite_material();
  // Has to follow give_composite_material(), which would otherwise put its own picture back in
  // extra_posters.
  request_.extra_posters = {body};
  request_.second_poster =
      title_picture(images.get(), body, imaging::drawn_at_least(SECOND_POSTER_DRAWN));
  request_.images = images;

  const PosterOutcome outcome = run();

  ASSERT_TRUE(outcome.saved);
  EXPECT_EQ(outcome.composite, true);
  // The same bytes serve as main poster and as second poster. One decode in total means the run
  // reused the picture that title_picture had decoded.
  EXPECT_EQ(images->pictures().decodes(), 1);
  ASSERT_NE(outcome.finished, nullptr);
  EXPECT_EQ(outcome.finished->width, 532);
  EXPECT_EQ(outcome.finished->height, 782);
  // Equal bytes show that finished holds the pixels from before JPEG compression. Pixels read back
  // from the file would already have changed, given this grain, and could not be relied on to
  // encode to the same bytes.
  EXPECT_EQ(store::read_whole_file(poster_file()),
            imaging::encode_jpeg(*outcome.finished, base::IMAGE_QUALITY));
}

TEST_F(PosterDownload, APosterSavedAsItCameHasNoFinishedPixels) {
  server_.serve("/t/p/w500/a.jpg", imaging::test_support::image_route(
                                       imaging::test_support::solid_jpeg(500, 750, {60, 60, 60})));
  request_.poster_url = server_.url("/t/p/w500/a.jpg");
  // A trailer shortcut that cannot be written sends the poster to be saved as it came.
  request_.trailer_urls = {"https://reelnest.example/watch?v=k"};
  request_.title = "فیلم";
  // The folder takes the very name under which the first test finds the shortcut, so no file can
  // be written there.
  std::filesystem::create_directories(request_.full_path /
                                      std::filesystem::path(u8"فیلم - تیزر.url"));

  const PosterOutcome outcome = run();

  // A failure while finishing does not lose the poster: it still counts as saved, and the log says
  // that the substitute method was used.
  ASSERT_TRUE(outcome.saved);
  EXPECT_TRUE(logged("پوستر با روش جایگزین ذخیره شد: Film One_1.jpg"));
  EXPECT_EQ(outcome.finished, nullptr) << "the icon is then made from the file, as it holds";
}

}  // namespace
}  // namespace reelnest::artwork
