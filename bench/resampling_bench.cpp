// The resampling the posters spend their time in: the info poster's background blow-up, a
// thumbnail's shrink and the poster's blur; the argument is the number of row slices worked on
// side by side (1: single-threaded).
#include <benchmark/benchmark.h>

#include "core/imaging/resampling.h"

namespace reelnest::imaging {
namespace {

Raster noise(int w, int h, int bands) {
  Raster image(w, h, bands);
  std::uint32_t state = 7;
  for (std::uint8_t& v : image.pixels) {
    state = state * 1664525u + 1013904223u;
    v = static_cast<std::uint8_t>(state >> 24);
  }
  return image;
}

void BM_EnlargeBackground(benchmark::State& state) {
  const Raster source = noise(500, 325, 3);
  for (auto _ : state) {
    benchmark::DoNotOptimize(resize_exact(source, 2000, 1500, static_cast<int>(state.range(0))));
  }
}
BENCHMARK(BM_EnlargeBackground)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShrinkThumbnail(benchmark::State& state) {
  const Raster source = noise(650, 975, 3);
  for (auto _ : state) {
    benchmark::DoNotOptimize(resize_exact(source, 220, 330, static_cast<int>(state.range(0))));
  }
}
BENCHMARK(BM_ShrinkThumbnail)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlurWithAlpha(benchmark::State& state) {
  const Raster source = noise(532, 782, 4);
  for (auto _ : state) {
    benchmark::DoNotOptimize(gaussian_blur(source, 4.0, static_cast<int>(state.range(0))));
  }
}
BENCHMARK(BM_BlurWithAlpha)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace reelnest::imaging
