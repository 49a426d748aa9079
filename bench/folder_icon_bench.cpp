// Folder icon from the 532 x 782 poster JPEG on disk to the seven-image ICO, as each title and
// each season folder makes it. Pin to one core for single-threaded figures.
#include <benchmark/benchmark.h>

#include "bench_pictures.h"
#include "core/imaging/folder_icon.h"
#include "core/imaging/image_codec.h"
#include "core/store/atomic_file.h"
#include "support/test_app.h"

namespace reelnest::imaging {
namespace {

void BM_FolderIcon(benchmark::State& state) {
  test::TestApp app;
  const PosterAssets assets = load_poster_assets(app.root(), "");
  const auto poster = app.root() / "poster.jpg";
  store::write_file_atomically(poster, bench::photo_like_jpeg(532, 782, 3));
  const auto mask = app.root() / "folder_mask.png";
  for (auto _ : state) {
    benchmark::DoNotOptimize(create_folder_icon_from_poster(app.context(), assets, poster,
                                                            app.root() / "foldericon.ico", mask,
                                                            "The Godfather", "dub"));
  }
}
BENCHMARK(BM_FolderIcon)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace reelnest::imaging
