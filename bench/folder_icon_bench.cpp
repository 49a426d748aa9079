// Folder icon from a 532 x 782 JPEG to the seven-image ICO. Run with VIPS_CONCURRENCY=1.
#include <benchmark/benchmark.h>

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
  store::write_file_atomically(poster, encode_jpeg(Raster(532, 782, 3, 120), 85));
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
