// Title lookups against the fake TMDB with latency on every answer: the find request, then the
// six requests keyed by the TMDB id side by side. The title has a Persian summary, so no
// translation is asked. With `pooled:1` the lookups share a connection pool, as the lookups of
// a run do; `connections` is the count the server accepted per lookup. Run by hand:
//   build/<dir>/bench/reelnest_lookup_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "core/metadata/metadata_cache.h"
#include "core/metadata/title_lookup.h"
#include "core/net/http_client.h"
#include "support/fake_tmdb.h"
#include "support/test_app.h"

namespace {

using namespace reelnest;

void BM_Lookup(benchmark::State& state) {
  test::TestApp app;
  test::FakeTmdb fake;
  const base::Settings settings = fake.settings();
  base::Context context = app.context();
  if (state.range(1) != 0) {
    context.http.connections = net::make_connection_pool();
  }
  metadata::setup_cache(context);
  fake.server().set_latency(std::chrono::milliseconds(state.range(0)));
  fake.server().reset_counts();
  for (auto _ : state) {
    metadata::LookupMemo memo;
    const auto record = metadata::get_movie_or_tv_info({context, settings, memo}, "tt0133093");
    benchmark::DoNotOptimize(record);
    state.PauseTiming();
    std::filesystem::remove(metadata::get_cache_path(context, "movie_info_tt0133093"));
    state.ResumeTiming();
  }
  state.counters["connections"] =
      benchmark::Counter(fake.server().connection_count(), benchmark::Counter::kAvgIterations);
  state.counters["requests"] =
      benchmark::Counter(fake.server().total_requests(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Lookup)
    ->ArgNames({"latency_ms", "pooled"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
