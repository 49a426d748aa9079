// The info poster as a title makes it: the second poster decoded from its JPEG, five further
// posters and four portraits decoded, the drawing, the JPEG encoded and written. The images are
// fetched from loopback once, before timing: their download is the network's work, measured by
// the batch benchmark. Pin to one core for single-threaded figures.
#include <benchmark/benchmark.h>

#include "bench_pictures.h"
#include "core/artwork/composite_images.h"
#include "core/imaging/composite_poster.h"
#include "core/imaging/image_codec.h"
#include "support/fake_http_server.h"
#include "support/test_app.h"

namespace reelnest::imaging {
namespace {

void BM_CompositePoster(benchmark::State& state) {
  test::TestApp app;
  test::FakeHttpServer server;
  std::vector<std::string> thumbnails;
  store::Json cast = store::Json::array();
  for (int i = 0; i < 5; ++i) {
    const std::string path = "/t/p/w500/" + std::to_string(i) + ".jpg";
    test::FakeRoute route;
    route.body = bench::photo_like_jpeg(500, 750, static_cast<std::uint32_t>(10 + i));
    route.content_type = "image/jpeg";
    server.serve(path, route);
    thumbnails.push_back(server.url(path));
  }
  for (int i = 0; i < 4; ++i) {
    test::FakeRoute route;
    route.body = bench::photo_like_jpeg(185, 278, static_cast<std::uint32_t>(20 + i));
    route.content_type = "image/jpeg";
    server.serve("/t/p/w185/" + std::to_string(i) + ".jpg", route);
    cast.push_back({{"name", "Actor " + std::to_string(i)},
                    {"profile_path", "/" + std::to_string(i) + ".jpg"}});
  }
  const store::Json credits{{"cast", cast}};
  const store::Json info{{"عنوان", "پدرخوانده"},
                         {"امتیاز IMDb", 9.2},
                         {"ژانر", "جنایی، درام"},
                         {"سال", 1972},
                         {"کارگردان", "فرانسیس فورد کاپولا"}};
  bench::write_logo(app.root());
  const PosterAssets assets = load_poster_assets(app.root(), "reelnest.example");
  RandomEngine random(1);
  PosterStudio studio{assets, random, server.base_url()};
  const Raster poster1 = bench::photo_like(500, 750, 1);
  const std::string poster2 = bench::photo_like_jpeg(500, 750, 2);
  const std::string summary =
      std::string(
          "داستان خانواده‌ای مافیایی در نیویورک "
          "که رهبری آن از پدر به پسر می‌رسد. ") +
      std::string(40, 'a');
  const CompositeImages images =
      artwork::fetch_composite_images(app.context(), studio.image_base, thumbnails, credits);
  for (auto _ : state) {
    benchmark::DoNotOptimize(create_composite_poster(
        app.context(), studio, poster1, as_rgb_or_rgba(decode_image(poster2)), info, summary,
        app.root() / "composite.jpg", images));
  }
}
BENCHMARK(BM_CompositePoster)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace reelnest::imaging
