// Batches of 20 and 100 titles through reelnest-cli: the built program runs as a child process,
// as a user runs it, against the fake TMDB, image and translation servers on 127.0.0.1, with no
// latency or with 100 ms added before every answer. Nothing is left out: lookups, translation,
// posters, info posters, folder icons, season folders, trailer shortcuts and the 0.5 s progress
// animation after every poster. Each run starts from an empty application data folder and an
// empty target folder; the case with index_titles:5000 starts with a duplicate index of 5,000
// earlier titles. Reported per case: wall time (real time), child_cpu_s (user and system
// time of the child), peak_rss_MB (the child's peak resident memory) and most_at_once (the most
// requests the fake servers had in hand at once: the image transfers grow with the latency).
//
// The folders are made under TMPDIR (else /tmp) and deleted only when the benchmark ends: on an
// ext4 file system without a journal (this machine's root) the kernel skips, and reads, every
// inode deleted in the last half minute when it allocates one, so deleting a run's files just
// before the next run adds up to a second of system time to it. Other programs deleting many
// files (a build beside it) do the same; TMPDIR=/dev/shm measures without the disk.
//
//   build/<dir>/bench/reelnest_batch_bench [--benchmark_filter=titles:100/latency_ms:100/]
//
// finds reelnest-cli in the same build (REELNEST_CLI names another one).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench_cli.h"
#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/base/constants.h"
#include "core/base/context.h"
#include "core/base/log_file.h"
#include "core/base/utf8_path.h"
#include "core/imaging/image_codec.h"
#include "core/store/atomic_file.h"
#include "core/store/data_store.h"
#include "core/store/encrypted_store.h"
#include "core/store/json_text.h"
#include "support/child_process.h"
#include "support/cli_environment.h"
#include "support/fake_tmdb.h"
#include "support/hostile_images.h"
#include "support/temp_dir.h"

namespace reelnest::batch {
namespace {

constexpr int FIRST_TMDB_ID = 910001;

// The fixture records the codes are mapped onto, in turn: a film with five posters and six
// actors, a film whose summary is translated, and a series of five seasons.
struct FixtureTitle {
  const char* imdb_id;
  bool film;
};
constexpr std::array<FixtureTitle, 3> FIXTURE_TITLES{
    {{"tt0133093", true}, {"tt0089218", true}, {"tt0903747", false}}};

std::string bench_code(int number) {
  return "tt91" + std::to_string(100000 + number);
}

// A smooth picture with grain, so its JPEG is about as large as a real poster's.
std::string grainy_jpeg(int width, int height, unsigned seed) {
  imaging::Raster image(width, height, 3);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> grain(0, 23);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = image.at(x, y);
      pixel[0] = static_cast<std::uint8_t>(40 + y * 150 / height + grain(random));
      pixel[1] = static_cast<std::uint8_t>(30 + x * 120 / width + grain(random));
      pixel[2] = static_cast<std::uint8_t>(90 + grain(random));
    }
  }
  return imaging::encode_jpeg(image, 90);
}

store::Json fixture_json(const std::string& imdb_id, const std::string& file) {
  return store::parse_json(test::fixture_bytes(std::filesystem::path("tmdb") / imdb_id / file));
}

void add_text(std::set<std::string>& paths, const store::Json& value) {
  if (value.is_string() && !value.get<std::string>().empty()) {
    paths.insert(value.get<std::string>());
  }
}

// The fake servers with distinct titles. Each code gets its own TMDB id and an English
// title with its number, so every title is looked up, named and built on its own.
// Hostile pictures answer every image request with a 16-bit RGBA PNG of 7000 x 7000 (600 KB,
// 392 MB as it declares itself): what a server may send to take the program's memory.
enum class BenchPictures { grainy, hostile };

class BenchServers {
 public:
  explicit BenchServers(int title_count, BenchPictures pictures = BenchPictures::grainy)
      : pictures_(pictures) {
    for (int number = 1; number <= title_count; ++number) {
      serve_title(FIXTURE_TITLES[static_cast<std::size_t>(number - 1) % FIXTURE_TITLES.size()],
                  number);
    }
    serve_images();
  }

  std::string base_url() { return tmdb_.server().base_url(); }

  // Requests the servers had no route for (the run would then skip work it normally does).
  std::vector<std::string> unserved_requests() {
    std::vector<std::string> unserved;
    for (const auto& request : tmdb_.server().requests()) {
      if (!served_.contains(request.path)) {
        unserved.push_back(request.path);
      }
    }
    return unserved;
  }
  void reset_counts() { tmdb_.server().reset_counts(); }
  // The most requests the servers answered at once (lookups and images together).
  int most_at_once() { return tmdb_.server().most_at_once(); }
  void set_latency(std::chrono::milliseconds latency) { tmdb_.server().set_latency(latency); }

 private:
  void serve(const std::string& path, const store::Json& body,
             std::map<std::string, std::string> query = {}) {
    test::FakeRoute route;
    route.body = body.dump();
    tmdb_.server().serve(path, std::move(route), std::move(query));
    served_.insert(path);
  }

  void serve_title(const FixtureTitle& fixture, int number) {
    const int id = FIRST_TMDB_ID + number;
    const char* media_type = fixture.film ? "movie" : "tv";
    store::Json find = fixture_json(fixture.imdb_id, "find.json");
    find[fixture.film ? "movie_results" : "tv_results"][0]["id"] = id;
    serve(test::FakeTmdb::find_path(bench_code(number)), find);

    for (const char* language : {"fa", "en"}) {
      store::Json details =
          fixture_json(fixture.imdb_id, std::string("details_") + language + ".json");
      details["id"] = id;
      if (std::string(language) == "en") {
        const char* name_key = fixture.film ? "title" : "name";
        details[name_key] = details[name_key].get<std::string>() + " " + std::to_string(number);
      }
      add_text(posters_, details.value("poster_path", store::Json()));
      add_text(posters_, details.value("backdrop_path", store::Json()));
      for (const auto& season : details.value("seasons", store::Json::array())) {
        add_text(posters_, season.value("poster_path", store::Json()));
      }
      serve(test::FakeTmdb::title_path(media_type, id), details, {{"language", language}});
    }
    for (const char* language : {"en", "fa"}) {
      const store::Json images =
          fixture_json(fixture.imdb_id, std::string("images_") + language + ".json");
      for (const char* kind : {"posters", "backdrops"}) {
        for (const auto& image : images.value(kind, store::Json::array())) {
          add_text(posters_, image.value("file_path", store::Json()));
        }
      }
      serve(test::FakeTmdb::title_path(media_type, id, "/images"), images,
            {{"language", language}});
    }
    const store::Json credits = fixture_json(fixture.imdb_id, "credits.json");
    for (const auto& actor : credits.value("cast", store::Json::array())) {
      add_text(portraits_, actor.value("profile_path", store::Json()));
    }
    serve(test::FakeTmdb::title_path(media_type, id, "/credits"), credits, {{"language", "fa"}});
    serve(test::FakeTmdb::title_path(media_type, id, "/videos"),
          fixture_json(fixture.imdb_id, "videos.json"), {{"language", "en"}});
  }

  void serve_images() {
    unsigned seed = 1;
    const std::string hostile = pictures_ == BenchPictures::hostile
                                    ? imaging::test_support::sixteen_bit_png(
                                          7000, 7000, {200, 60, 30, 255}, {30, 60, 200, 128})
                                    : std::string();
    const auto serve_jpeg = [&](const std::string& path, int width, int height) {
      test::FakeRoute route;
      route.body = hostile.empty() ? grainy_jpeg(width, height, seed++) : hostile;
      route.content_type = hostile.empty() ? "image/jpeg" : "image/png";
      tmdb_.server().serve(path, std::move(route));
      served_.insert(path);
    };
    for (const std::string& path : posters_) {
      serve_jpeg("/t/p/w500" + path, 500, 750);
    }
    for (const std::string& path : portraits_) {
      serve_jpeg("/t/p/w185" + path, 185, 278);
    }
    served_.insert(test::FakeTmdb::TRANSLATE_PATH);
  }

  BenchPictures pictures_;
  test::FakeTmdb tmdb_;
  std::set<std::string> served_;
  std::set<std::string> posters_;
  std::set<std::string> portraits_;
};

using bench::cli_program;
using bench::source_resources;

struct ChildResult {
  int exit_status = -1;
  long peak_rss_kb = 0;
  double cpu_seconds = 0;  // user and system time
};

// Runs the program in `work` with its output in work/stdout.txt and work/stderr.txt, and waits
// for it.
ChildResult run_child(const std::filesystem::path& program, std::vector<std::string> arguments,
                      std::vector<std::string> environment, const std::filesystem::path& work) {
  test::ChildProcess child(program, std::move(arguments), std::move(environment),
                           {work, work / "stdout.txt", work / "stderr.txt"});
  test::ChildProcess::Usage usage;
  ChildResult result;
  result.exit_status = child.wait(usage);
  result.cpu_seconds = usage.cpu_seconds;
  result.peak_rss_kb = usage.peak_rss_kb;
  return result;
}

std::size_t folders_in(const std::filesystem::path& folder) {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    count += entry.is_directory() ? 1u : 0u;
  }
  return count;
}

// A duplicate index of `titles` earlier titles, as the program keeps it, in the child's
// application data folder.
void seed_duplicate_index(const std::filesystem::path& app_data, int titles) {
  if (titles == 0) {
    return;
  }
  const base::AppPaths paths = base::AppPaths::inside(app_data / base::APP_DATA_DIR_NAME);
  std::filesystem::create_directories(paths.app_data_dir);
  const base::SystemClock clock;
  base::LogFile log(app_data / "seeding.log", clock);
  base::Context context{log, clock, paths};
  context.store = std::make_shared<store::DataStore>(context);
  store::Json index = store::Json::object();
  for (int i = 0; i < titles; ++i) {
    index["tt" + std::to_string(1000000 + i)] = store::Json::array({store::Json{
        {"path",
         "/films/Inception - تلقین (2010) ⭐8.4 - [اکشن, علمی‌تخیلی] - "
         "دوبله "
         "فارسی " +
             std::to_string(i)},
        {"mode", "dub"}}});
  }
  store::save_encrypted_file(context, "imdb_index.json", index);
}

// The runs' folders, deleted when the program ends (see the top of this file).
std::vector<std::unique_ptr<test::TempDir>>& kept_folders() {
  static std::vector<std::unique_ptr<test::TempDir>> folders;
  return folders;
}

// Arguments: the number of titles, the latency in milliseconds, the number of earlier titles in
// the duplicate index.
void run_batch(benchmark::State& state, BenchPictures pictures) {
  const int title_count = static_cast<int>(state.range(0));
  BenchServers servers(title_count, pictures);
  servers.set_latency(std::chrono::milliseconds(state.range(1)));
  const std::filesystem::path program = cli_program();
  std::vector<std::string> arguments = {"reelnest-cli", "build", "--dest", "films", "--yes"};
  for (int number = 1; number <= title_count; ++number) {
    arguments.push_back("https://reelnest.example/title/" + bench_code(number) + "/");
  }
  long peak_rss_kb = 0;
  double cpu_seconds = 0;
  int most_at_once = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const test::TempDir& work = *kept_folders().emplace_back(std::make_unique<test::TempDir>());
    std::filesystem::copy(source_resources(), work.path(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(work.path() / "films");
    std::filesystem::create_directories(work.path() / "appdata");
    seed_duplicate_index(work.path() / "appdata", static_cast<int>(state.range(2)));
    std::vector<std::string> environment =
        test::cli_environment(servers.base_url(), work.path() / "appdata");
    servers.reset_counts();
    state.ResumeTiming();

    const ChildResult result = run_child(program, arguments, std::move(environment), work.path());

    state.PauseTiming();
    peak_rss_kb = std::max(peak_rss_kb, result.peak_rss_kb);
    most_at_once = std::max(most_at_once, servers.most_at_once());
    cpu_seconds += result.cpu_seconds;
    const std::size_t built = folders_in(work.path() / "films");
    const std::vector<std::string> unserved = servers.unserved_requests();
    if (result.exit_status != 0 || built != static_cast<std::size_t>(title_count) ||
        !unserved.empty()) {
      const std::string detail =
          "exit status " + std::to_string(result.exit_status) + ", " + std::to_string(built) +
          " folders, " + std::to_string(unserved.size()) + " unserved requests" +
          (unserved.empty() ? std::string() : " (first: " + unserved.front() + ")") + "\n" +
          store::read_whole_file(work.path() / "stderr.txt");
      state.ResumeTiming();
      state.SkipWithError(detail.c_str());
      break;
    }
    state.ResumeTiming();
  }
  state.counters["peak_rss_MB"] = static_cast<double>(peak_rss_kb) / 1024.0;
  state.counters["most_at_once"] = most_at_once;
  state.counters["child_cpu_s"] =
      benchmark::Counter(cpu_seconds, benchmark::Counter::kAvgIterations);
}

void BM_BatchThroughCli(benchmark::State& state) {
  run_batch(state, BenchPictures::grainy);
}

// Every picture hostile: the batch must stay within its memory, whatever the server sends.
void BM_HostilePicturesThroughCli(benchmark::State& state) {
  run_batch(state, BenchPictures::hostile);
}
BENCHMARK(BM_HostilePicturesThroughCli)
    ->ArgNames({"titles", "latency_ms", "index_titles"})
    ->Args({6, 0, 0})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_BatchThroughCli)
    ->ArgNames({"titles", "latency_ms", "index_titles"})
    ->ArgsProduct({{20, 100}, {0, 100}, {0}})
    ->Args({20, 0, 5000})
    ->Args({20, 0, 20000})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->DisplayAggregatesOnly(true);

}  // namespace
}  // namespace reelnest::batch
