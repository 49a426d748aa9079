// The three drawings side by side with Pillow doing the same work (bench/pillow_reference.py,
// run as a child process with the same inputs, on the same cores): each benchmark times the
// program's drawing (median of its runs) and reports Pillow's median and how many times faster
// the program is. Pin to one core for single-threaded figures, e.g.
//   taskset -c 5 build/bench/bench/reelnest_pillow_comparison_bench
// Needs /usr/bin/python3 with Pillow (python3-pil). With REELNEST_BENCH_OUTPUT set to a folder,
// both sides' pictures are copied there for looking at them.
// The program's side runs as the program does: freed memory is kept for reuse (set first in the
// CLI's and the window's main), which spares its large pictures fresh pages and their faults.
// The Python child starts with its own allocator's defaults. --without_kept_memory leaves the
// program's side on glibc's defaults too, for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "core/imaging/composite_poster.h"
#include "core/imaging/folder_icon.h"
#include "core/imaging/folder_mask.h"
#include "core/imaging/image_codec.h"
#include "core/imaging/logo_and_text.h"
#include "core/imaging/neon_border.h"
#include "core/platform/platform.h"
#include "core/store/atomic_file.h"
#include "support/command_run.h"
#include "support/test_app.h"

namespace reelnest::imaging {
namespace {

constexpr int RUNS = 9;
const std::filesystem::path SCRIPT =
    std::filesystem::path(__FILE__).parent_path() / "pillow_reference.py";

double median_ms(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The program's drawing, RUNS times after one that is not counted: its median in milliseconds.
double program_median(const std::function<void()>& draw) {
  draw();
  std::vector<double> times;
  for (int i = 0; i < RUNS; ++i) {
    const auto start = std::chrono::steady_clock::now();
    draw();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  return median_ms(times);
}

double pillow_median(const std::filesystem::path& inputs, const std::string& drawing,
                     const PosterAssets& assets) {
  std::vector<std::string> command{"/usr/bin/python3", SCRIPT.string(), inputs.string(), drawing,
                                   std::to_string(RUNS)};
  for (const FontFile& font : assets.fonts) {
    command.push_back(font.path.string());
  }
  const test::CommandResult result = test::run_command(command);
  if (result.status != 0) {
    throw std::runtime_error("the Pillow reference failed: " + result.output);
  }
  return std::stod(result.output);
}

void keep_pictures(const std::filesystem::path& inputs) {
  const char* output = std::getenv("REELNEST_BENCH_OUTPUT");
  if (output == nullptr || *output == '\0') {
    return;
  }
  for (const char* name : {"composite.jpg", "pillow_composite.jpg", "poster_out.jpg",
                           "pillow_poster.jpg", "foldericon.ico", "pillow_icon.ico"}) {
    if (std::filesystem::exists(inputs / name)) {
      std::filesystem::copy_file(inputs / name, std::filesystem::path(output) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
}

void report(benchmark::State& state, double program_ms, double pillow_ms) {
  state.SetIterationTime(program_ms / 1000.0);
  state.counters["program_ms"] = program_ms;
  state.counters["pillow_ms"] = pillow_ms;
  state.counters["times_faster"] = pillow_ms / program_ms;
}

// The inputs both sides read: posters, further posters and portraits as the image server
// gives them, the logo, the mask.
struct Inputs {
  test::TestApp app;
  std::filesystem::path dir = app.root();
  Raster poster1 = bench::photo_like(500, 750, 1);
  std::string poster2 = bench::photo_like_jpeg(500, 750, 2);
  CompositeImages images;
  PosterAssets assets;

  Inputs() {
    bench::write_logo(dir);
    assets = load_poster_assets(dir, "reelnest.example");
    store::write_file_atomically(dir / "poster1.png", encode_png(poster1));
    store::write_file_atomically(dir / "poster2.jpg", poster2);
    for (int i = 0; i < 5; ++i) {
      images.thumbnails.push_back(
          {bench::photo_like_jpeg(500, 750, static_cast<std::uint32_t>(10 + i)), {}, nullptr});
      store::write_file_atomically(dir / ("thumb" + std::to_string(i) + ".jpg"),
                                   images.thumbnails.back().body);
    }
    for (int i = 0; i < 4; ++i) {
      images.cast.push_back(
          {"Actor " + std::to_string(i),
           {bench::photo_like_jpeg(185, 278, static_cast<std::uint32_t>(20 + i)), {}, nullptr}});
      store::write_file_atomically(dir / ("cast" + std::to_string(i) + ".jpg"),
                                   images.cast.back().image.body);
    }
    store::write_file_atomically(dir / "poster_source.jpg", bench::photo_like_jpeg(500, 750, 4));
    store::write_file_atomically(dir / "poster.jpg", bench::photo_like_jpeg(532, 782, 3));
    create_folder_mask_png(dir / "folder_mask.png");
  }
};

void BM_CompositeAgainstPillow(benchmark::State& state) {
  Inputs in;
  const store::Json info{{"عنوان", "پدرخوانده"},
                         {"امتیاز IMDb", 9.2},
                         {"ژانر", "جنایی، درام"},
                         {"سال", 1972},
                         {"کارگردان", "فرانسیس فورد کاپولا"}};
  const std::string summary =
      std::string(
          "داستان خانواده‌ای مافیایی در نیویورک "
          "که رهبری آن از پدر به پسر می‌رسد. ") +
      std::string(40, 'a');
  RandomEngine random(1);
  PosterStudio studio{in.assets, random, ""};
  for (auto _ : state) {
    const double program = program_median([&] {
      create_composite_poster(in.app.context(), studio, in.poster1,
                              as_rgb_or_rgba(decode_image(in.poster2)), info, summary,
                              in.dir / "composite.jpg", in.images);
    });
    report(state, program, pillow_median(in.dir, "composite", in.assets));
    keep_pictures(in.dir);
  }
}
BENCHMARK(BM_CompositeAgainstPillow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PosterFinishingAgainstPillow(benchmark::State& state) {
  Inputs in;
  const std::string jpeg = store::read_whole_file(in.dir / "poster_source.jpg");
  RandomEngine random(1);
  for (auto _ : state) {
    const double program = program_median([&] {
      const Raster poster = as_rgb_or_rgba(decode_image(jpeg));
      store::write_file_atomically(
          in.dir / "poster_out.jpg",
          encode_jpeg(
              add_neon_border(in.app.context(),
                              add_logo_and_text(in.app.context(), in.assets, random, poster,
                                                in.assets.logo_file, in.assets.watermark_text)),
              85));
    });
    report(state, program, pillow_median(in.dir, "poster", in.assets));
    keep_pictures(in.dir);
  }
}
BENCHMARK(BM_PosterFinishingAgainstPillow)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_FolderIconAgainstPillow(benchmark::State& state) {
  Inputs in;
  for (auto _ : state) {
    const double program = program_median([&] {
      create_folder_icon_from_poster(in.app.context(), in.assets, in.dir / "poster.jpg",
                                     in.dir / "foldericon.ico", in.dir / "folder_mask.png",
                                     "The Godfather", "dub");
    });
    report(state, program, pillow_median(in.dir, "icon", in.assets));
    keep_pictures(in.dir);
  }
}
BENCHMARK(BM_FolderIconAgainstPillow)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace reelnest::imaging

int main(int argc, char** argv) {
  bool keep_freed_memory = true;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--without_kept_memory") == 0) {
      keep_freed_memory = false;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  if (keep_freed_memory) {
    reelnest::platform::keep_freed_memory_for_reuse();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
