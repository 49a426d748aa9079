// A title's imaging against the codec floor. BM_TitleImaging is a film's pictures made as the
// batch makes them ahead of the title's turn: the info poster's second poster checked, the
// poster decoded, branded, framed and encoded, the info poster drawn from the second poster, four
// thumbnails and four portraits, and the folder icon. The images are fetched from loopback once,
// before timing (their download is the network's work, measured by the batch benchmark).
// BM_CodecFloor is what libjpeg-turbo alone needs for the same title: decoding each distinct
// input JPEG once and encoding the two JPEG outputs (the poster and the info poster, as the title
// makes them) with the program's settings: quality 85, 4:2:0, baseline, Huffman tables of the
// standard, the library's default (accurate integer) DCT. The icon's PNG images are not JPEG
// work and not in the floor. Pin to one core, e.g.
//   taskset -c 5 build/bench/bench/reelnest_codec_floor_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "core/artwork/composite_images.h"
#include "core/artwork/held_files.h"
#include "core/artwork/poster_download.h"
#include "core/artwork/title_images.h"
#include "core/base/log_file.h"
#include "core/batch/poster_jobs.h"
#include "core/imaging/folder_icon.h"
#include "core/imaging/folder_shell_settings.h"
#include "core/imaging/ico_entry.h"
#include "core/imaging/image_codec.h"
#include "support/fake_http_server.h"
#include "support/test_app.h"

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace reelnest::imaging {
namespace {

constexpr int POSTERS = 5;    // the main poster, the second poster, three more thumbnails
constexpr int PORTRAITS = 4;  // the cast the info poster draws

// A film as the fake image server serves it, and one of its titles' poster work.
class FilmTitle {
 public:
  FilmTitle() {
    for (int i = 0; i < POSTERS; ++i) {
      serve("/t/p/w500/p" + std::to_string(i) + ".jpg",
            bench::photo_like_jpeg(500, 750, static_cast<std::uint32_t>(30 + i)));
      poster_urls_.push_back(server_.url("/t/p/w500/p" + std::to_string(i) + ".jpg"));
    }
    store::Json cast = store::Json::array();
    for (int i = 0; i < PORTRAITS; ++i) {
      serve("/t/p/w185/a" + std::to_string(i) + ".jpg",
            bench::photo_like_jpeg(185, 278, static_cast<std::uint32_t>(40 + i)));
      cast.push_back({{"name", "Actor " + std::to_string(i)},
                      {"profile_path", "/a" + std::to_string(i) + ".jpg"}});
    }
    credits_ = store::Json{{"cast", cast}};
    bench::write_logo(app_.root());
    assets_.emplace(load_poster_assets(app_.root(), "reelnest.example"));
    std::vector<artwork::ImageWant> wants;
    for (const std::string& url : poster_urls_) {
      wants.push_back({url, app_.waits().poster_timeout, artwork::MAX_POSTER_BODY});
    }
    const std::vector<artwork::ImageWant> composite =
        artwork::composite_image_wants(app_.context(), server_.base_url(), thumbnails(), credits_);
    wants.insert(wants.end(), composite.begin(), composite.end());
    images_ = std::make_shared<const artwork::TitleImages>(app_.context(), wants, nullptr,
                                                           std::stop_token{});
  }

  // The film's pictures made once, as its work ahead of its turn makes them; answers the files.
  std::unique_ptr<artwork::HeldFiles> make() {
    held_log_ = std::make_unique<base::LogFile>(base::LogFile::HoldRecords{}, app_.context().log);
    auto files = std::make_unique<artwork::HeldFiles>(*held_log_);
    const base::Context& ctx = app_.context();
    const std::optional<batch::CompositeSource> source =
        batch::fetch_composite_source(ctx, poster_urls_, nullptr, images_.get());
    artwork::PosterRequest request;
    request.poster_url = poster_urls_.front();
    request.full_path = app_.root() / "title";
    request.filename = "The Godfather_1.jpg";
    request.images = images_;
    request.extra_posters.push_back(source->body);
    request.second_poster = source->decoded;
    request.info_dict = store::Json{{"عنوان", "پدرخوانده"},
                                    {"امتیاز IMDb", 9.2},
                                    {"ژانر", "جنایی، درام"},
                                    {"سال", 1972},
                                    {"کارگردان", "فرانسیس فورد کاپولا"}};
    // The summary of the composite benchmark: two lines of Persian and a long word.
    request.summary =
        std::string("داستان خانواده‌ای مافیایی در نیویورک ") +
        "که رهبری آن از پدر به پسر می‌رسد. " + std::string(40, 'a');
    request.extra_posters_urls = thumbnails();
    request.credits_data = credits_;
    RandomEngine random(1);
    PosterStudio studio{*assets_, random, server_.base_url()};
    artwork::PosterOutcome outcome =
        artwork::prepare_poster(ctx, studio, std::nullopt, request, *files);
    if (!outcome.finished) {
      throw std::runtime_error("the poster was not finished");
    }
    const std::optional<std::string> icon = folder_icon_from_poster_pixels(
        ctx, *assets_, *outcome.finished, app_.root() / "folder_mask.png", "The Godfather", "sub");
    files->write(request.full_path / FOLDER_ICON_FILE, *icon);
    decodes_ = images_->pictures().decodes();
    images_->pictures().forget();
    return files;
  }

  // The bodies of the film's distinct input pictures.
  std::vector<std::string> input_bodies() const {
    std::vector<std::string> bodies;
    for (const std::string& url : poster_urls_) {
      bodies.push_back(images_->find(url)->get().body);
    }
    for (int i = 0; i < PORTRAITS; ++i) {
      bodies.push_back(
          images_->find(server_.url("/t/p/w185/a" + std::to_string(i) + ".jpg"))->get().body);
    }
    return bodies;
  }

  const std::filesystem::path folder() const { return app_.root() / "title"; }
  int decodes() const { return decodes_; }

 private:
  void serve(const std::string& path, std::string body) {
    test::FakeRoute route;
    route.body = std::move(body);
    route.content_type = "image/jpeg";
    server_.serve(path, route);
  }
  std::vector<std::string> thumbnails() const {
    return {poster_urls_.begin() + 1, poster_urls_.end()};
  }

  test::TestApp app_;
  test::FakeHttpServer server_;
  std::vector<std::string> poster_urls_;
  store::Json credits_;
  std::optional<PosterAssets> assets_;
  std::shared_ptr<const artwork::TitleImages> images_;
  std::unique_ptr<base::LogFile> held_log_;
  int decodes_ = 0;
};

// With REELNEST_BENCH_OUTPUTS set to a folder, the title's pictures are written there once,
// decoded, as PNG (to look at) and as raw pixels after a "width height bands" line (to compare
// the pixels of two builds): the poster, the info poster and the icon's 256-pixel image.
void write_outputs(const artwork::HeldFiles& files, const std::filesystem::path& title) {
  const char* folder = std::getenv("REELNEST_BENCH_OUTPUTS");
  if (folder == nullptr) {
    return;
  }
  const std::filesystem::path out(folder);
  std::filesystem::create_directories(out);
  const auto save = [&](const std::string& name, const Raster& image) {
    std::ofstream(out / (name + ".png"), std::ios::binary) << encode_png(image);
    std::ofstream raw(out / (name + ".raw"), std::ios::binary);
    raw << image.width << ' ' << image.height << ' ' << image.bands << '\n';
    raw.write(reinterpret_cast<const char*>(image.pixels.data()),
              static_cast<std::streamsize>(image.pixels.size()));
  };
  for (const char* name : {"The Godfather_1.jpg", "composite_The Godfather_1.jpg"}) {
    save(std::string(name).substr(0, std::string(name).size() - 4),
         decode_image(*files.bytes_of(title / name)));
  }
  std::ofstream(out / FOLDER_ICON_FILE, std::ios::binary)
      << *files.bytes_of(title / FOLDER_ICON_FILE);
  save("foldericon_256",
       decode_image(ico_entry_bytes(*files.bytes_of(title / FOLDER_ICON_FILE), 256)));
}

void BM_TitleImaging(benchmark::State& state) {
  FilmTitle film;
  write_outputs(*film.make(), film.folder());
  for (auto _ : state) {
    benchmark::DoNotOptimize(film.make());
  }
  state.counters["decodes"] =
      benchmark::Counter(film.decodes(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TitleImaging)->Unit(benchmark::kMillisecond);

// libjpeg-turbo on its own, with its own error handling: the floor's inputs are known good.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

Pixels libjpeg_decode(const std::string& jpeg) {
  jpeg_decompress_struct decoder{};
  jpeg_error_mgr errors{};
  decoder.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&decoder);
  jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(jpeg.data()),
               static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&decoder, TRUE);
  decoder.out_color_space = JCS_RGB;
  jpeg_start_decompress(&decoder);
  Pixels pixels{
      static_cast<int>(decoder.output_width), static_cast<int>(decoder.output_height), {}};
  const std::size_t row = static_cast<std::size_t>(pixels.width) * 3;
  pixels.rgb.resize(row * static_cast<std::size_t>(pixels.height));
  while (decoder.output_scanline < decoder.output_height) {
    JSAMPROW rows[16];
    const JDIMENSION count =
        std::min<JDIMENSION>(16, decoder.output_height - decoder.output_scanline);
    for (JDIMENSION i = 0; i < count; ++i) {
      rows[i] = pixels.rgb.data() + (decoder.output_scanline + i) * row;
    }
    jpeg_read_scanlines(&decoder, rows, count);
  }
  jpeg_finish_decompress(&decoder);
  jpeg_destroy_decompress(&decoder);
  return pixels;
}

std::size_t libjpeg_encode(const Pixels& pixels, int quality) {
  jpeg_compress_struct encoder{};
  jpeg_error_mgr errors{};
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&encoder, &out, &size);
  encoder.image_width = static_cast<JDIMENSION>(pixels.width);
  encoder.image_height = static_cast<JDIMENSION>(pixels.height);
  encoder.input_components = 3;
  encoder.in_color_space = JCS_RGB;
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, quality, TRUE);
  jpeg_start_compress(&encoder, TRUE);
  const std::size_t row = static_cast<std::size_t>(pixels.width) * 3;
  while (encoder.next_scanline < encoder.image_height) {
    JSAMPROW line = const_cast<unsigned char*>(pixels.rgb.data()) + encoder.next_scanline * row;
    jpeg_write_scanlines(&encoder, &line, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  std::free(out);
  return size;
}

void BM_CodecFloor(benchmark::State& state) {
  FilmTitle film;
  const std::unique_ptr<artwork::HeldFiles> files = film.make();
  const std::vector<std::string> inputs = film.input_bodies();
  // The outputs' pixels, as the title encodes them (decoded from its files once, before timing).
  std::vector<Pixels> outputs;
  for (const char* name : {"The Godfather_1.jpg", "composite_The Godfather_1.jpg"}) {
    const std::string* bytes = files->bytes_of(film.folder() / name);
    if (bytes == nullptr) {
      state.SkipWithError("the title made no such picture");
      return;
    }
    outputs.push_back(libjpeg_decode(*bytes));
  }
  for (auto _ : state) {
    for (const std::string& input : inputs) {
      benchmark::DoNotOptimize(libjpeg_decode(input));
    }
    for (const Pixels& output : outputs) {
      benchmark::DoNotOptimize(libjpeg_encode(output, 85));
    }
  }
  state.counters["decodes"] = static_cast<double>(inputs.size());
}
BENCHMARK(BM_CodecFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace reelnest::imaging
