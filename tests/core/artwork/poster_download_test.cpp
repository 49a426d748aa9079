#include "core/artwork/poster_download.h"

#include <gtest/gtest.h>

#include "core/imaging/image_codec.h"
#include "core/store/atomic_file.h"
#include "support/fake_http_server.h"
#include "support/imaging_test_support.h"
#include "support/test_app.h"

namespace reelnest::artwork {
namespace {

using namespace std::chrono_literals;

class PosterDownload : public ::testing::Test {
 protected:
  PosterDownload()
      : assets_(imaging::test_support::test_assets(app_.root())),
        random_(3),
        studio_{assets_, random_, server_.base_url()} {
    app_.waits().poster_timeout = 300ms;
    studio_.wait = [this](std::chrono::milliseconds pause) { waits_.push_back(pause.count()); };
    request_.full_path = app_.root() / "title";
    std::filesystem::create_directories(request_.full_path);  // the batch run makes it first
    request_.filename = "Film: One_1.jpg";
  }

  bool run(std::optional<std::filesystem::path> custom = std::nullopt) {
    return download_poster(app_.context(), studio_, custom, request_);
  }
  std::filesystem::path poster_file() const { return request_.full_path / "Film One_1.jpg"; }
  bool logged(std::string_view message) const {
    for (const auto& line : app_.log_messages()) {
      if (line == message) {
        return true;
      }
    }
    return false;
  }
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
  std::vector<long> waits_;
};

TEST_F(PosterDownload, FinishesADownloadedPosterWithTwoFrames) {
  server_.serve("/t/p/w500/a.jpg", imaging::test_support::image_route(
                                       imaging::test_support::solid_jpeg(500, 750, {60, 60, 60})));
  request_.poster_url = server_.url("/t/p/w500/a.jpg");
  request_.trailer_urls = {"https://reelnest.example/watch?v=k"};
  request_.title = "فیلم";
  ASSERT_TRUE(run());
  const imaging::Raster saved = imaging::read_image_file(poster_file());
  EXPECT_EQ(saved.width, 532);
  EXPECT_EQ(saved.height, 782);
  EXPECT_TRUE(
      std::filesystem::exists(request_.full_path / std::filesystem::path(u8"فیلم - تیزر.url")));
  EXPECT_TRUE(logged("پوستر با موفقیت دانلود شد: Film One_1.jpg"));
  EXPECT_TRUE(logged("شرایط ساخت پوستر ترکیبی فراهم نیست:"));
  EXPECT_TRUE(logged("پوستر دوم: False, info_dict: False, summary: False"));
  EXPECT_TRUE(waits_.empty());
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
  EXPECT_EQ(proxy.request_count("/t/p/w500/b.jpg"), 1);
}

TEST_F(PosterDownload, BodiesThatAreEmptyOrNoImage) {
  struct Case {
    std::size_t size;
    bool saved;
  };
  for (const Case c : {Case{1024, false}, Case{1025, true}, Case{2048, true}}) {
    SCOPED_TRACE(c.size);
    const std::string body(c.size, 'z');
    server_.serve("/p.jpg", imaging::test_support::image_route(body));
    request_.poster_url = server_.url("/p.jpg");
    waits_.clear();
    std::filesystem::remove(poster_file());
    EXPECT_EQ(run(), c.saved);
    if (c.saved) {
      EXPECT_EQ(store::read_whole_file(poster_file()), body);
      EXPECT_TRUE(logged("پوستر با روش جایگزین ذخیره شد: Film One_1.jpg"));
    } else {
      EXPECT_FALSE(std::filesystem::exists(poster_file()));
      EXPECT_TRUE(logged("هیچ دادهای برای پوستر دانلود نشد: " + request_.poster_url));
      EXPECT_EQ(waits_, (std::vector<long>{2000, 4000}));
    }
  }
}

TEST_F(PosterDownload, RequestFailuresAreRetriedThreeTimes) {
  server_.serve("/slow.jpg", imaging::test_support::image_route(std::string(5000, 'x'), true));
  struct Case {
    std::string url;
    std::string message;
  };
  const Case cases[] = {
      {server_.url("/missing.jpg"), "خطا در دانلود پوستر: "},
      {server_.url("/slow.jpg"), "زمان دانلود پوستر به پایان رسید: " + server_.url("/slow.jpg")},
      {"custom_poster_placeholder", "خطا در دانلود پوستر: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    request_.poster_url = c.url;
    waits_.clear();
    EXPECT_FALSE(run());
    EXPECT_EQ(waits_, (std::vector<long>{2000, 4000}));
    int matching = 0;
    for (const auto& line : app_.log_messages()) {
      matching += line.starts_with(c.message) ? 1 : 0;
    }
    EXPECT_GE(matching, 3);
    EXPECT_EQ(app_.log_messages().back(), "دانلود پوستر پس از 3 تلاش ناموفق بود: " + c.url);
  }
}

TEST_F(PosterDownload, ACustomPosterIsUsedWithOneFrameAndNoComposite) {
  const auto custom = app_.root() / "custom.png";
  store::write_file_atomically(custom, imaging::encode_png(imaging::test_support::solid(
                                           400, 600, imaging::Rgba{9, 9, 9, 0})));
  give_composite_material();
  ASSERT_TRUE(run(custom));
  const imaging::Raster saved = imaging::read_image_file(poster_file());
  EXPECT_EQ(saved.width, 416);
  EXPECT_EQ(saved.height, 616);
  EXPECT_EQ(saved.rgb(200, 300),
            (imaging::Rgb{255, 255, 255}));  // transparency flattened onto white
  EXPECT_TRUE(logged("پوستر کاستوم با موفقیت ذخیره شد: Film One_1.jpg"));
  EXPECT_FALSE(std::filesystem::exists(request_.full_path / "composite_Film One_1.jpg"));
  EXPECT_EQ(server_.total_requests(), 0);
}

TEST_F(PosterDownload, AnUnreadableCustomPosterFallsBackToTheDownload) {
  const auto custom = app_.root() / "custom.png";
  test::write_text(custom, "not an image at all");
  server_.serve("/a.jpg", imaging::test_support::image_route(
                              imaging::test_support::solid_jpeg(500, 750, {1, 2, 3})));
  request_.poster_url = server_.url("/a.jpg");
  ASSERT_TRUE(run(custom));
  EXPECT_TRUE(app_.log_messages()[1].starts_with("خطا در پردازش پوستر کاستوم: "));
  EXPECT_EQ(imaging::read_image_file(poster_file()).width, 532);
}

TEST_F(PosterDownload, MakesTheCompositeWhenItsMaterialIsThere) {
  server_.serve("/a.jpg", imaging::test_support::image_route(
                              imaging::test_support::solid_jpeg(500, 750, {200, 40, 40})));
  request_.poster_url = server_.url("/a.jpg");
  give_composite_material();
  ASSERT_TRUE(run());
  const imaging::Raster composite =
      imaging::read_image_file(request_.full_path / "composite_Film One_1.jpg");
  EXPECT_EQ(composite.width, 2024);
  EXPECT_EQ(composite.height, 1524);
  // The background is the poster without its blue frame: darkened red up to the canvas's
  // frame, no dark-blue bands at the sides.
  imaging::test_support::keep_for_viewing(composite, "composite_from_download");
  for (const int x : {16, 19, 2004, 2007}) {
    const imaging::Rgb p = composite.rgb(x, 1100);
    EXPECT_NEAR(p.r, 59, 8) << x;
    EXPECT_LT(p.b, 25) << x;
  }
  EXPECT_TRUE(logged("اطلاعات موجود: پوستر دوم: True, info_dict: True, summary: True"));
  EXPECT_TRUE(logged("پوستر ترکیبی با موفقیت ساخته شد"));
}

TEST_F(PosterDownload, AFailingCompositeLeavesNoFileAndThePosterIsSaved) {
  server_.serve("/a.jpg", imaging::test_support::image_route(
                              imaging::test_support::solid_jpeg(500, 750, {200, 40, 40})));
  request_.poster_url = server_.url("/a.jpg");
  give_composite_material();
  // A folder where the composite file belongs makes its save fail after rendering.
  std::filesystem::create_directories(request_.full_path / "composite_Film One_1.jpg" / "x");
  ASSERT_TRUE(run());
  EXPECT_TRUE(std::filesystem::is_directory(request_.full_path / "composite_Film One_1.jpg"));
  EXPECT_EQ(imaging::read_image_file(poster_file()).width, 532);
  bool failed = false;
  for (const auto& line : app_.log_messages()) {
    failed = failed || line.starts_with("خطا در ساخت پوستر ترکیبی: ");
  }
  EXPECT_TRUE(failed);

  request_.extra_posters = {"not an image"};
  std::filesystem::remove_all(request_.full_path / "composite_Film One_1.jpg");
  ASSERT_TRUE(run());
  EXPECT_FALSE(std::filesystem::exists(request_.full_path / "composite_Film One_1.jpg"));
  EXPECT_TRUE(std::filesystem::exists(poster_file()));
}

TEST(CompositeFileName, AppendsJpgUnlessThere) {
  EXPECT_EQ(composite_file_name("a_1.jpg"), "composite_a_1.jpg");
  EXPECT_EQ(composite_file_name("a_1.JPG"), "composite_a_1.JPG");
  EXPECT_EQ(composite_file_name("a:b.png"), "composite_ab.png.jpg");
}

}  // namespace
}  // namespace reelnest::artwork
