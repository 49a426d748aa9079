// One title lookup against the fake TMDB with 50 ms of latency on every answer: the find
// request, the four detail requests side by side, the videos and the Persian images. The title
// has a Persian summary, so no translation is asked. Run by hand:
//   build/<dir>/bench/reelnest_lookup_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "core/metadata/metadata_cache.h"
#include "core/metadata/title_lookup.h"
#include "support/fake_tmdb.h"
#include "support/test_app.h"

namespace {

using namespace reelnest;

void BM_LookupWith50msLatency(benchmark::State& state) {
  test::TestApp app;
  test::FakeTmdb fake;
  const base::Settings settings = fake.settings();
  metadata::setup_cache(app.context());
  fake.server().set_latency(std::chrono::milliseconds(50));
  for (auto _ : state) {
    metadata::LookupMemo memo;
    const auto record =
        metadata::get_movie_or_tv_info({app.context(), settings, memo}, "tt0133093");
    benchmark::DoNotOptimize(record);
    state.PauseTiming();
    std::filesystem::remove(metadata::get_cache_path(app.context(), "movie_info_tt0133093"));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LookupWith50msLatency)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true);

}  // namespace
