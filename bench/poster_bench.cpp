// Poster finishing: decode a 500 x 750 JPEG, logo and texts, two frames, JPEG encode.
// Run with VIPS_CONCURRENCY=1 for single-threaded figures.
#include <benchmark/benchmark.h>

#include "core/imaging/image_codec.h"
#include "core/imaging/logo_and_text.h"
#include "core/imaging/neon_border.h"
#include "core/store/atomic_file.h"
#include "support/test_app.h"

namespace reelnest::imaging {
namespace {

void BM_PosterFinishing(benchmark::State& state) {
  test::TestApp app;
  Raster source(500, 750, 3, 90);
  store::write_file_atomically(app.root() / "i.png", encode_png(Raster(60, 60, 4, 200)));
  const PosterAssets assets = load_poster_assets(app.root(), "reelnest.example");
  const std::string jpeg = encode_jpeg(source, 90);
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
