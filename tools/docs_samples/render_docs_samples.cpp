// Renders the README's sample images from the test fixtures through the program's own batch
// build: The Matrix is built against the fake TMDB and image servers into a temporary folder,
// and its info poster and the 256-pixel image of its folder icon are copied out. Beside them,
// the info poster of the fixture with hostile lengths (tests/fixtures/imaging) is drawn from
// the same stand-in artwork.
//
//   reelnest_render_docs_samples OUTPUT_DIR
//
// writes OUTPUT_DIR/sample-info-poster.jpg, OUTPUT_DIR/sample-folder-icon.png and
// OUTPUT_DIR/sample-info-poster-long-text.jpg. The neon
// colours are drawn from a fixed seed, so the same sources render the same files.
#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "cli/console_user_interface.h"
#include "core/app/app_state.h"
#include "core/app/settings.h"
#include "core/artwork/composite_images.h"
#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/base/context.h"
#include "core/base/log_file.h"
#include "core/base/utf8_path.h"
#include "core/batch/batch_run.h"
#include "core/imaging/composite_poster.h"
#include "core/imaging/ico_entry.h"
#include "core/imaging/image_codec.h"
#include "core/imaging/image_file.h"
#include "core/imaging/logo_and_text.h"
#include "core/imaging/poster_assets.h"
#include "core/store/atomic_file.h"
#include "core/store/data_store.h"
#include "docs_samples/stand_in_artwork.h"
#include "support/fake_tmdb.h"
#include "support/temp_dir.h"

namespace reelnest::docs_samples {
namespace {

constexpr const char* SAMPLE_TITLE = "tt0133093";  // The Matrix: the fixture with most artwork
constexpr unsigned NEON_SEED = 2024;
constexpr int ICON_SAMPLE_SIZE = 256;

// The built-in settings, with TMDB, its images and the translation service on the fake server.
base::Settings sample_settings(const test::FakeTmdb& tmdb) {
  base::Settings settings = app::built_in_settings();
  const base::Settings fake = tmdb.settings();
  settings.tmdb_api_key = fake.tmdb_api_key;
  settings.tmdb_api_base = fake.tmdb_api_base;
  settings.tmdb_image_base = fake.tmdb_image_base;
  settings.translate_url = fake.translate_url;
  settings.proxy.clear();
  return settings;
}

std::filesystem::path only_folder_in(const std::filesystem::path& parent) {
  std::filesystem::path found;
  for (const auto& entry : std::filesystem::directory_iterator(parent)) {
    if (entry.is_directory()) {
      if (!found.empty()) {
        throw std::runtime_error("more than one title folder was built");
      }
      found = entry.path();
    }
  }
  if (found.empty()) {
    throw std::runtime_error("no title folder was built");
  }
  return found;
}

std::filesystem::path composite_poster_in(const std::filesystem::path& title_folder) {
  for (const auto& entry : std::filesystem::directory_iterator(title_folder)) {
    const std::string name = base::utf8_of(entry.path().filename());
    if (name.starts_with("composite_") && name.ends_with(".jpg")) {
      return entry.path();
    }
  }
  throw std::runtime_error("the title folder holds no info poster");
}

// Builds the sample title into `work` and returns its title folder.
std::filesystem::path build_sample_title(const std::filesystem::path& work) {
  test::FakeTmdb tmdb;
  serve_stand_in_artwork(tmdb.server(), SAMPLE_TITLE);

  const base::SystemClock clock;
  const base::AppPaths paths = base::AppPaths::inside(work / "appdata");
  std::filesystem::create_directories(paths.app_data_dir);
  base::LogFile log(paths.log_file, clock);
  base::Context context{log, clock, paths};
  context.store = std::make_shared<store::DataStore>(context);
  const base::Settings settings = sample_settings(tmdb);
  app::AppState state;
  std::istringstream no_input;
  std::ostringstream messages;
  cli::ConsoleUserInterface ui(clock, no_input, messages, messages, false);
  imaging::RandomEngine random(NEON_SEED);

  batch::BatchServices services(context, settings, state, ui, REELNEST_RESOURCES_DIR, random);
  services.folder_mask = work / "folder_mask.png";
  services.animation_time = std::chrono::milliseconds(0);
  batch::BatchRequest request;
  request.links = {std::string("https://reelnest.example/title/") + SAMPLE_TITLE + "/"};
  request.save_path = base::utf8_of(work / "films");
  std::filesystem::create_directories(work / "films");

  const batch::BatchOutcome outcome = batch::save_movies(services, request);
  ui.run_posted_tasks();
  if (!outcome.all_succeeded()) {
    throw std::runtime_error("the sample title was not built:\n" + messages.str());
  }
  return only_folder_in(work / "films");
}

imaging::Raster branded_stand_in(const base::Context& context, const imaging::PosterAssets& assets,
                                 imaging::RandomEngine& random, int variant) {
  const imaging::Raster poster = stand_in_poster(500, 750, variant);
  return imaging::draw_logo_and_text(context, assets, random, poster, assets.logo_file,
                                     assets.watermark_text)
      .value_or(poster);
}

test::FakeRoute jpeg_route(const imaging::Raster& image) {
  test::FakeRoute route;
  route.body = imaging::encode_jpeg(image, 90);
  route.content_type = "image/jpeg";
  return route;
}

// The info poster of the fixture with hostile lengths, drawn from stand-in artwork.
void render_long_text_sample(const std::filesystem::path& output_path) {
  const test::TempDir work;
  const store::Json hostile = test::fixture_json("imaging/hostile_lengths.json")["cases"][0];
  test::FakeHttpServer server;
  std::vector<std::string> thumbnails;
  for (int i = 0; i < 5; ++i) {
    const std::string path = "/t/p/w500/long" + std::to_string(i) + ".jpg";
    server.serve(path, jpeg_route(stand_in_poster(500, 750, i + 2)));
    thumbnails.push_back(server.url(path));
  }
  store::Json cast = store::Json::array();
  for (int i = 0; i < 4; ++i) {
    const std::string file = "/long" + std::to_string(i) + ".jpg";
    server.serve("/t/p/w185" + file, jpeg_route(stand_in_portrait(185, 278, i)));
    cast.push_back(
        {{"name", hostile["cast"][static_cast<std::size_t>(i)]}, {"profile_path", file}});
  }
  const base::SystemClock clock;
  const base::AppPaths paths = base::AppPaths::inside(work.path() / "appdata");
  std::filesystem::create_directories(paths.app_data_dir);
  base::LogFile log(paths.log_file, clock);
  base::Context context{log, clock, paths};
  context.store = std::make_shared<store::DataStore>(context);
  const imaging::PosterAssets assets =
      imaging::load_poster_assets(REELNEST_RESOURCES_DIR, app::built_in_settings().watermark_text);
  imaging::RandomEngine random(NEON_SEED);
  imaging::PosterStudio studio{assets, random, server.base_url()};
  imaging::create_composite_poster(
      context, studio, branded_stand_in(context, assets, random, 0), stand_in_poster(500, 750, 1),
      hostile["info_dict"], hostile["summary"].get<std::string>(), output_path,
      artwork::fetch_composite_images(context, studio.image_base, thumbnails,
                                      store::Json{{"cast", cast}}));
}

void render_samples(const std::filesystem::path& output_dir) {
  const test::TempDir work;
  const std::filesystem::path title_folder = build_sample_title(work.path());
  std::filesystem::create_directories(output_dir);
  imaging::write_image_file(output_dir / "sample-info-poster.jpg",
                            store::read_whole_file(composite_poster_in(title_folder)));
  imaging::write_image_file(
      output_dir / "sample-folder-icon.png",
      imaging::ico_entry_bytes(store::read_whole_file(title_folder / "foldericon.ico"),
                               ICON_SAMPLE_SIZE));
  render_long_text_sample(output_dir / "sample-info-poster-long-text.jpg");
}

}  // namespace
}  // namespace reelnest::docs_samples

int main(int argc, char** argv) {
  // An option is no folder name: "--help" once left the samples in a folder called that.
  if (argc != 2 || argv[1][0] == '-') {
    std::cerr << "usage: reelnest_render_docs_samples OUTPUT_DIR\n";
    return 2;
  }
  try {
    const std::filesystem::path output_dir = reelnest::base::path_from_utf8(argv[1]);
    reelnest::docs_samples::render_samples(output_dir);
    std::cout << "wrote " << reelnest::base::utf8_of(output_dir / "sample-info-poster.jpg") << ", "
              << reelnest::base::utf8_of(output_dir / "sample-folder-icon.png") << " and "
              << reelnest::base::utf8_of(output_dir / "sample-info-poster-long-text.jpg") << '\n';
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "reelnest_render_docs_samples: " << error.what() << '\n';
    return 1;
  }
}
