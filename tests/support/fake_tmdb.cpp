/*
 * Loads canned answers from disk into the fake server's routes at construction, then hands out
 * settings that steer a client to that server. Each title folder becomes a group of routes, whose
 * media type and id are read from the folder's own find.json.
 */
#include "support/fake_tmdb.h"

#include <filesystem>

#include "core/store/atomic_file.h"
#include "core/store/json_text.h"

namespace reelnest::test {
namespace {

const std::filesystem::path& tmdb_fixtures() {
  static const std::filesystem::path dir =
      std::filesystem::path(REELNEST_SUPPORT_FIXTURES_DIR) / "tmdb";
  return dir;
}

FakeRoute json_route(const std::filesystem::path& file) {
  FakeRoute route;
  route.body = store::read_whole_file(file);
  return route;
}

}  // namespace

FakeTmdb::FakeTmdb() {
  for (const auto& entry : std::filesystem::directory_iterator(tmdb_fixtures())) {
    if (entry.is_directory()) {
      serve_title_folder(entry.path().filename().string());
    }
  }
  server_.serve(TRANSLATE_PATH, json_route(std::filesystem::path(REELNEST_SUPPORT_FIXTURES_DIR) /
                                           "translate" / "goonies_fa.json"));
}

void FakeTmdb::serve_title_folder(const std::string& imdb_id) {
  const auto folder = tmdb_fixtures() / imdb_id;
  server_.serve(find_path(imdb_id), json_route(folder / "find.json"));
  // Without details_en.json the title can be looked up but has nothing more to serve, so it gets
  // only its find route.
  if (!std::filesystem::exists(folder / "details_en.json")) {
    return;
  }
  const store::Json find = store::parse_json(store::read_whole_file(folder / "find.json"));
  // A film hit wins; otherwise tv_results must hold an entry. With movie_results [{"id": 42}] the
  // images path becomes /3/movie/42/images.
  const bool film = !find["movie_results"].empty();
  const std::string media_type = film ? "movie" : "tv";
  const int id = (film ? find["movie_results"] : find["tv_results"])[0]["id"].get<int>();
  // The language is part of the match, so one path can hold an "fa" and an "en" route side by
  // side.
  const auto serve = [&](const std::string& tail, const char* language, const char* file) {
    server_.serve(title_path(media_type, id, tail), json_route(folder / file),
                  {{"language", language}});
  };
  serve("", "fa", "details_fa.json");
  serve("", "en", "details_en.json");
  serve("/images", "en", "images_en.json");
  serve("/images", "fa", "images_fa.json");
  serve("/credits", "fa", "credits.json");
  serve("/videos", "en", "videos.json");
}

base::Settings FakeTmdb::settings() const {
  base::Settings settings;
  settings.tmdb_api_key = API_KEY;
  settings.tmdb_api_base = server_.base_url();
  settings.tmdb_image_base = server_.base_url();
  settings.translate_url = server_.base_url();
  return settings;
}

int FakeTmdb::tmdb_requests() const {
  int count = 0;
  for (const auto& request : server_.requests()) {
    // Searching back from position 0 tests only the start of the path: /3/find/x counts,
    // /translate_a/single does not.
    count += request.path.rfind("/3/", 0) == 0 ? 1 : 0;
  }
  return count;
}

}  // namespace reelnest::test
