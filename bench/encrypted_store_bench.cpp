// The duplicate index is encrypted and kept by the data store; these measure one save and one
// whole load of an index of N titles, and the index work of a 20-title batch on an index of N
// earlier titles: per title through the whole document, per run through the duplicate index
// (a journal line per title, one write at the end), and per run as a new process does it.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/base/context.h"
#include "core/batch/duplicate_index.h"
#include "core/batch/imdb_index.h"
#include "core/store/data_store.h"
#include "core/store/encrypted_store.h"

namespace {

using reelnest::store::Json;

Json index_of(std::int64_t titles) {
  Json index = Json::object();
  for (std::int64_t i = 0; i < titles; ++i) {
    index["tt" + std::to_string(1000000 + i)] =
        Json::array({Json{{"path",
                           "D:/فیلم‌ها/Inception - تلقین (2010) ⭐8.4 "
                           "- [اکشن, علمی‌تخیلی] - "
                           "دوبله "
                           "فارسی"},
                          {"mode", "dub"}}});
  }
  return index;
}

struct BenchApp {
  BenchApp()
      : dir(std::filesystem::temp_directory_path() / "reelnest-bench"),
        paths(reelnest::base::AppPaths::inside(dir / ".cinefold")),
        log((std::filesystem::create_directories(paths.app_data_dir), paths.log_file), clock),
        context{log, clock, paths} {
    context.store = std::make_shared<reelnest::store::DataStore>(context);
  }
  ~BenchApp() { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  reelnest::base::SystemClock clock;
  reelnest::base::AppPaths paths;
  reelnest::base::LogFile log;
  reelnest::base::Context context;
};

void BM_SaveIndex(benchmark::State& state) {
  BenchApp app;
  const Json index = index_of(state.range(0));
  for (auto _ : state) {
    reelnest::store::save_encrypted_file(app.context, "imdb_index.json", index);
  }
}
BENCHMARK(BM_SaveIndex)->Arg(100)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_LoadIndex(benchmark::State& state) {
  BenchApp app;
  // Saved once ahead of the loop, so the timing covers loading alone.
  reelnest::store::save_encrypted_file(app.context, "imdb_index.json", index_of(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(reelnest::store::load_encrypted_file(app.context, "imdb_index.json"));
  }
}
BENCHMARK(BM_LoadIndex)->Arg(100)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The read when the file changed since the store last read it (as a first read at start-up).
void BM_LoadIndexFromDisk(benchmark::State& state) {
  BenchApp app;
  reelnest::store::save_encrypted_file(app.context, "imdb_index.json", index_of(state.range(0)));
  for (auto _ : state) {
    reelnest::store::DataStore fresh(app.context);
    benchmark::DoNotOptimize(fresh.find(reelnest::store::IMDB_INDEX));
  }
}
BENCHMARK(BM_LoadIndexFromDisk)->Arg(100)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

constexpr int BATCH_TITLES = 20;

// Codes tt9000000 to tt9000019 lie outside the range index_of fills here, so each title of the
// batch is a new entry and not a duplicate.
std::string batch_code(int title) {
  return "tt" + std::to_string(9000000 + title);
}

void BM_BatchIndexPerTitle(benchmark::State& state) {
  BenchApp app;
  const Json earlier = index_of(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    reelnest::store::save_encrypted_file(app.context, "imdb_index.json", earlier);
    state.ResumeTiming();
    for (int title = 0; title < BATCH_TITLES; ++title) {
      benchmark::DoNotOptimize(reelnest::batch::get_imdb_items(
          reelnest::batch::load_imdb_index(app.context), batch_code(title)));
      reelnest::batch::add_imdb_to_index(app.context, batch_code(title),
                                         "/films/" + std::to_string(title), "dub");
    }
  }
}
BENCHMARK(BM_BatchIndexPerTitle)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_BatchIndexPerRun(benchmark::State& state) {
  BenchApp app;
  const Json earlier = index_of(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    reelnest::store::save_encrypted_file(app.context, "imdb_index.json", earlier);
    state.ResumeTiming();
    reelnest::batch::DuplicateIndex index(app.context);
    for (int title = 0; title < BATCH_TITLES; ++title) {
      benchmark::DoNotOptimize(index.items(batch_code(title)));
      index.add_built_folder(batch_code(title), "/films/" + std::to_string(title), "dub");
    }
  }
}
BENCHMARK(BM_BatchIndexPerRun)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same as a new process runs it: the index is read from its file first, and written at
// the run's end.
void BM_BatchIndexPerRunFromDisk(benchmark::State& state) {
  BenchApp app;
  const Json earlier = index_of(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    reelnest::store::save_encrypted_file(app.context, "imdb_index.json", earlier);
    reelnest::base::Context process = app.context;
    process.store = std::make_shared<reelnest::store::DataStore>(process);
    state.ResumeTiming();
    reelnest::batch::DuplicateIndex index(process);
    for (int title = 0; title < BATCH_TITLES; ++title) {
      benchmark::DoNotOptimize(index.items(batch_code(title)));
      index.add_built_folder(batch_code(title), "/films/" + std::to_string(title), "dub");
    }
  }
}
BENCHMARK(BM_BatchIndexPerRunFromDisk)
    ->Arg(0)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
