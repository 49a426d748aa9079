// Poster finishing as a title does it: decode the 500 x 750 JPEG, the logo and texts, two
// frames, JPEG encode. Pin to one core for single-threaded figures.
#include <benchmark/benchmark.h>

#include "bench_pictures.h"
#include "core/imaging/image_codec.h"
#include "core/imaging/logo_and_text.h"
#include "core/imaging/neon_border.h"
#include "support/test_app.h"

namespace reelnest::imaging {
namespace {

void BM_PosterFinishing(benchmark::State& state) {
  test::TestApp app;
  bench::write_logo(app.root());
  const PosterAssets assets = load_poster_assets(app.root(), "reelnest.example");
  const std::string jpeg = bench::photo_like_jpeg(500, 750, 4);
  RandomEngine random(1);
  for (auto _ : state) {
    Raster poster = as_rgb_or_rgba(decode_image(jpeg));
    poster =
        add_neon_border(app.context(), add_logo_and_text(app.context(), assets, random, poster,
                                                         assets.logo_file, assets.watermark_text));
    benchmark::DoNotOptimize(encode_jpeg(poster, 85));
  }
}
BENCHMARK(BM_PosterFinishing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace reelnest::imaging
