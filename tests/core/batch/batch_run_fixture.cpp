/*
 * Sets up a temporary application, a fake TMDB server and a target folder, and runs real batches
 * against them. Each run builds its services anew from the fixture's public members, so a test
 * changes settings, request or limits between runs and the next run sees them, while state,
 * interface records and built folders carry on. The remaining methods read back what a run left on
 * disk and in the log.
 */
#include "batch_run_fixture.h"

#include <algorithm>
#include <regex>

#include "core/base/utf8_path.h"
#include "core/imaging/image_codec.h"
#include "core/imaging/raster.h"
#include "core/store/atomic_file.h"
#include "core/store/json_text.h"

namespace reelnest::batch::test_support {
namespace {

const std::filesystem::path& tmdb_fixtures() {
  static const std::filesystem::path dir = std::filesystem::path(REELNEST_FIXTURES_DIR) / "tmdb";
  return dir;
}

std::string solid_jpeg(int w, int h, imaging::Rgb colour) {
  imaging::Raster image(w, h, 3);
  // Each row is filled up to column w - 1, the last one, so a 500 wide image passes 0 and 499.
  for (int y = 0; y < h; ++y) {
    imaging::fill_span(image, y, 0, w - 1, {colour.r, colour.g, colour.b, 255});
  }
  return imaging::encode_jpeg(image, 90);
}

test::FakeRoute json_route(const store::Json& value) {
  test::FakeRoute route;
  route.body = value.dump();
  return route;
}

}  // namespace

std::string imdb_link(const std::string& imdb_code) {
  return "https://reelnest.example/title/" + imdb_code + "/?ref_=nv_sr_srsg_0";
}

// The initialisers read app and tmdb, so both must stay declared before settings, resources and
// target in the class.
BatchRunFixture::BatchRunFixture()
    : settings(tmdb.settings()), resources(app.root() / "resources"), target(app.root() / "films") {
  std::filesystem::create_directories(resources);
  std::filesystem::create_directories(target);
  test::FakeRoute poster;
  poster.body = solid_jpeg(500, 750, {40, 90, 150});
  poster.content_type = "image/jpeg";
  tmdb.serve_images(poster);
  for (const char* language : {"fa", "en"}) {
    store::Json details = store::parse_json(store::read_whole_file(
        tmdb_fixtures() / BREAKING_BAD / (std::string("details_") + language + ".json")));
    // The recorded answer is served again for each language with the season count overwritten, so
    // tests can rely on exactly three seasons.
    details["number_of_seasons"] = 3;
    tmdb.server().serve(test::FakeTmdb::title_path("tv", 1396), json_route(details),
                        {{"language", language}});
  }
  request.save_path = base::utf8_of(target);
}

BatchOutcome BatchRunFixture::run(const std::vector<std::string>& links) {
  request.links = links;
  BatchServices services(app.context(), settings, state, ui, resources, random);
  app.waits().poster_timeout = std::chrono::seconds(3);
  services.poster_retry_wait = poster_retry_wait;
  services.animation_time = std::chrono::milliseconds(0);
  // An unset optional leaves the value BatchServices starts with, so tests measure the run's own
  // default unless they choose a number.
  if (lookups_ahead) {
    services.lookups_ahead = *lookups_ahead;
  }
  if (prefetch_held_bytes) {
    services.prefetch_held_bytes = *prefetch_held_bytes;
  }
  services.path_limit = path_limit;
  services.lookup_limits = lookup_limits;
  return save_movies(services, request);
}

std::filesystem::path BatchRunFixture::title_folder(const std::string& prefix) const {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(target)) {
    if (base::utf8_of(entry.path().filename()).starts_with(prefix)) {
      found.push_back(entry.path());
    }
  }
  // Two matches are as wrong as none: with a subtitled and a dubbed Goonies folder the prefix "The
  // Goonies" throws, and the caller has to pass a longer one.
  if (found.size() != 1) {
    throw std::runtime_error(std::to_string(found.size()) + " folders start with " + prefix);
  }
  return found.front();
}

std::vector<std::string> BatchRunFixture::folder_names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(target)) {
    names.push_back(base::utf8_of(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string BatchRunFixture::neutral(const std::string& text) {
  const auto named = [](std::string in, const std::string& part, const std::string& name) {
    // The search goes on from the start of the inserted name, so it ends only if that name does
    // not contain the part; "<root>" and "<server>" do not. A file "a.1f3c.tmp" later becomes
    // "a.<random>.tmp".
    for (std::size_t at = in.find(part); at != std::string::npos; at = in.find(part, at)) {
      in.replace(at, part.size(), name);
    }
    return in;
  };
  static const std::regex temporary(R"(\.[0-9a-f]+\.tmp)");
  return std::regex_replace(
      named(named(text, base::utf8_of(app.root()), "<root>"), tmdb.server().base_url(), "<server>"),
      temporary, ".<random>.tmp");
}

bool BatchRunFixture::logged(const std::string& message) const {
  // Failure reports span several lines, so the lines are searched rather than split records.
  const std::string tail = " - " + message;
  for (const std::string& line : app.log_lines()) {
    if (line.ends_with(tail)) {
      return true;
    }
  }
  return false;
}

}  // namespace reelnest::batch::test_support
