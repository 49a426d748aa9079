// Folder icons as each title and each season folder makes them. BM_FolderIcon: from the 532 x 782
// poster JPEG on disk to the seven-image ICO (the icon of a poster that is saved as it came).
// BM_FolderIconFromPixels: from the finished poster's pixels in memory, as a title's icon and a
// season's are made. BM_IconPixelChange times nothing worth reading: it reports how far the
// icon's 256-pixel image made from the pixels lies from the one made, as before, from the JPEG
// they were saved as (quality 85 for a title's poster, 90 for a season's foldericon.jpg): the
// largest and the mean absolute difference of a channel. Pin to one core for single-threaded
// figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "bench_pictures.h"
#include "core/imaging/folder_icon.h"
#include "core/imaging/folder_mask.h"
#include "core/imaging/ico_file.h"
#include "core/imaging/image_codec.h"
#include "core/imaging/resampling.h"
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

void BM_FolderIconFromPixels(benchmark::State& state) {
  test::TestApp app;
  const PosterAssets assets = load_poster_assets(app.root(), "");
  const Raster poster = bench::photo_like(532, 782, 3);
  const auto mask = app.root() / "folder_mask.png";
  for (auto _ : state) {
    benchmark::DoNotOptimize(folder_icon_from_poster_pixels(app.context(), assets, poster, mask,
                                                            "The Godfather", "dub"));
  }
}
BENCHMARK(BM_FolderIconFromPixels)->Unit(benchmark::kMillisecond);

void BM_IconPixelChange(benchmark::State& state) {
  test::TestApp app;
  const PosterAssets assets = load_poster_assets(app.root(), "");
  const int quality = static_cast<int>(state.range(0));
  // A title's finished poster is 532 x 782; a season's is the poster as TMDB serves it.
  const Raster poster =
      quality == 85 ? bench::photo_like(532, 782, 3) : bench::photo_like(500, 750, 5);
  const Raster mask = draw_folder_mask(FOLDER_MASK_SIZE, FOLDER_MASK_SIZE);
  int largest = 0;
  double mean = 0;
  for (auto _ : state) {
    const Raster from_pixels =
        resize_exact(folder_icon_image(assets, poster, mask, "The Godfather", "dub"),
                     ICO_LARGEST_SIZE, ICO_LARGEST_SIZE);
    const Raster from_jpeg =
        resize_exact(folder_icon_image(assets, decode_image(encode_jpeg(poster, quality)), mask,
                                       "The Godfather", "dub"),
                     ICO_LARGEST_SIZE, ICO_LARGEST_SIZE);
    long long sum = 0;
    largest = 0;
    for (std::size_t i = 0; i < from_pixels.pixels.size(); ++i) {
      const int difference = std::abs(from_pixels.pixels[i] - from_jpeg.pixels[i]);
      largest = std::max(largest, difference);
      sum += difference;
    }
    mean = static_cast<double>(sum) / static_cast<double>(from_pixels.pixels.size());
  }
  state.counters["max_abs_diff"] = largest;
  state.counters["mean_abs_diff"] = mean;
}
BENCHMARK(BM_IconPixelChange)->Arg(85)->Arg(90)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace reelnest::imaging
