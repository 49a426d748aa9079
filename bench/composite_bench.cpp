// Composite poster from two decoded posters, five thumbnails and four portraits served on
// loopback. Run with VIPS_CONCURRENCY=1.
#include <benchmark/benchmark.h>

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
  const std::string jpeg = encode_jpeg(Raster(500, 750, 3, 150), 85);
  std::vector<std::string> thumbnails;
  store::Json cast = store::Json::array();
  for (int i = 0; i < 5; ++i) {
    const std::string path = "/t/p/w500/" + std::to_string(i) + ".jpg";
    test::FakeRoute route;
    route.body = jpeg;
    route.content_type = "image/jpeg";
    server.serve(path, route);
    thumbnails.push_back(server.url(path));
  }
  for (int i = 0; i < 4; ++i) {
    test::FakeRoute route;
    route.body = encode_jpeg(Raster(185, 278, 3, 60), 85);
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
  const PosterAssets assets = load_poster_assets(app.root(), "reelnest.example");
  RandomEngine random(1);
  PosterStudio studio{assets, random, server.base_url()};
  const Raster poster1(532, 782, 3, 100);
  const Raster poster2(500, 750, 3, 180);
  const std::string summary =
      std::string(
          "داستان خانواده‌ای مافیایی در نیویورک "
          "که رهبری آن از پدر به پسر می‌رسد. ") +
      std::string(40, 'a');
  for (auto _ : state) {
    benchmark::DoNotOptimize(create_composite_poster(
        app.context(), studio, poster1, poster2, info, summary, app.root() / "composite.jpg",
        artwork::fetch_composite_images(app.context(), studio.image_base, thumbnails, credits)));
  }
}
BENCHMARK(BM_CompositePoster)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace reelnest::imaging
