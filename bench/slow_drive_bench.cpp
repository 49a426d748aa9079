// A batch of three titles (two films and a series of five seasons) through reelnest-cli onto a
// slow drive: the built program runs as a child process against the fake servers on 127.0.0.1,
// started with a library (slow_fsync_shim.c, LD_PRELOAD) that makes every fsync and fdatasync
// wait delay_ms first, as a USB stick or a drive behind ntfs-3g makes them wait. What the wall
// time gains over delay_ms:0 is what the title folders' flushes (and the data folder's) cost.
//
//   build/bench/bench/reelnest_slow_drive_bench [--benchmark_filter=delay_ms:20]
//
// finds reelnest-cli in the same build (REELNEST_CLI names another one, for a comparison with an
// earlier build). Linux only: elsewhere, and when the library was not built, it skips.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_cli.h"
#include "core/imaging/image_codec.h"
#include "core/store/atomic_file.h"
#include "support/child_process.h"
#include "support/cli_environment.h"
#include "support/fake_tmdb.h"
#include "support/temp_dir.h"

namespace reelnest::batch {
namespace {

const std::vector<std::string> TITLES = {"tt0133093", "tt0089218", "tt0903747"};

using bench::cli_program;
using bench::source_resources;

void BM_BatchOntoASlowDrive(benchmark::State& state) {
#ifndef REELNEST_SLOW_FSYNC_SHIM
  state.SkipWithError("no slow-drive library on this system (Linux only)");
  return;
#else
  const std::filesystem::path shim = REELNEST_SLOW_FSYNC_SHIM;
  if (!std::filesystem::exists(shim)) {
    state.SkipWithError(("the slow-drive library is missing: " + shim.string()).c_str());
    return;
  }
  test::FakeTmdb tmdb;
  test::FakeRoute poster;
  poster.body = imaging::encode_jpeg(imaging::Raster(500, 750, 3), 90);
  poster.content_type = "image/jpeg";
  tmdb.serve_images(poster);
  std::vector<std::string> arguments = {"reelnest-cli", "build", "--dest", "films", "--yes"};
  arguments.insert(arguments.end(), TITLES.begin(), TITLES.end());
  // Deleted when the case ends, not inside the timed part.
  std::vector<std::unique_ptr<test::TempDir> > folders;
  for (auto _ : state) {
    state.PauseTiming();
    const test::TempDir& work = *folders.emplace_back(std::make_unique<test::TempDir>());
    std::filesystem::copy(source_resources(), work.path(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(work.path() / "films");
    std::vector<std::string> environment =
        test::cli_environment(tmdb.server().base_url(), work.path() / "appdata");
    environment.push_back("LD_PRELOAD=" + shim.string());
    environment.push_back("REELNEST_FSYNC_DELAY_MS=" + std::to_string(state.range(0)));
    state.ResumeTiming();

    test::ChildProcess child(cli_program(), arguments, std::move(environment),
                             {work.path(), work.path() / "stdout.txt", work.path() / "stderr.txt"});
    test::ChildProcess::Usage usage;
    const int status = child.wait(usage);

    state.PauseTiming();
    if (status != 0) {
      const std::string detail = "exit status " + std::to_string(status) + "\n" +
                                 store::read_whole_file(work.path() / "stderr.txt");
      state.SkipWithError(detail.c_str());
      break;
    }
    state.ResumeTiming();
  }
#endif
}
BENCHMARK(BM_BatchOntoASlowDrive)
    ->ArgNames({"delay_ms"})
    ->Args({0})
    ->Args({20})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}  // namespace
}  // namespace reelnest::batch
