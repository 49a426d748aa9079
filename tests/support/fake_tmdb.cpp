/*
 * Builds routes on the fake HTTP server from a tree of JSON fixture files. The constructor walks
 * the title folders and serves each one's API answers, then the translation answer. Image routes
 * come later and on request: the image calls read the fixture lists again to learn which paths to
 * serve, delay or refuse. Delaying acts on routes that already exist, so serve_images has to come
 * before delay_images.
 */
#include "support/fake_tmdb.h"

#include <filesystem>
#include <vector>

#include "core/store/atomic_file.h"
#include "core/store/json_text.h"

namespace reelnest::test {
namespace {

const std::filesystem::path& tmdb_fixtures() {
  static const std::filesystem::path dir =
      std::filesystem::path(REELNEST_SUPPORT_FIXTURES_DIR) / "tmdb";
  return dir;
}

// The file goes out byte for byte, unparsed; status 200 and the JSON content type come from
// FakeRoute's defaults.
FakeRoute json_route(const std::filesystem::path& file) {
  FakeRoute route;
  route.body = store::read_whole_file(file);
  return route;
}

// The poster paths that one title's image lists name, as the image server serves them.
std::vector<std::string> image_paths_of(const std::filesystem::path& title) {
  std::vector<std::string> paths;
  for (const char* file : {"images_en.json", "images_fa.json"}) {
    const auto list = title / file;
    // A title may lack either list, as one with only a find.json does, and then adds no paths from
    // it.
    if (!std::filesystem::exists(list)) {
      continue;
    }
    const store::Json images = store::parse_json(store::read_whole_file(list));
    for (const char* kind : {"posters", "backdrops"}) {
      for (const auto& image : images.value(kind, store::Json::array())) {
        // The slash between size and name has to come from file_path itself: "/a.jpg" becomes
        // "/t/p/w500/a.jpg". Backdrops get the same w500 prefix, and an image named in both lists
        // appears twice.
        paths.push_back("/t/p/w500" + image["file_path"].get<std::string>());
      }
    }
  }
  return paths;
}

// The cast portraits that one title's credits name, as the image server serves them.
std::vector<std::string> portrait_paths_of(const std::filesystem::path& title) {
  std::vector<std::string> paths;
  const auto credits = title / "credits.json";
  if (!std::filesystem::exists(credits)) {
    return paths;
  }
  const store::Json cast =
      store::parse_json(store::read_whole_file(credits)).value("cast", store::Json::array());
  for (const auto& member : cast) {
    const auto profile = member.find("profile_path");
    // A cast member without a portrait may have a null profile_path or none; both are skipped,
    // since get<std::string>() on null would throw.
    if (profile != member.end() && profile->is_string()) {
      paths.push_back("/t/p/w185" + profile->get<std::string>());
    }
  }
  return paths;
}

// Every poster and portrait path of the fixtures.
std::vector<std::string> all_image_paths() {
  std::vector<std::string> paths;
  for (const auto& title : std::filesystem::directory_iterator(tmdb_fixtures())) {
    for (const auto& of : {image_paths_of, portrait_paths_of}) {
      for (std::string& path : of(title.path())) {
        paths.push_back(std::move(path));
      }
    }
  }
  return paths;
}

}  // namespace

void FakeTmdb::serve_images(const FakeRoute& image) {
  for (const std::string& path : all_image_paths()) {
    server_.serve(path, image);
  }
}

void FakeTmdb::delay_images(std::chrono::milliseconds delay) {
  for (const std::string& path : all_image_paths()) {
    server_.delay_path(path, delay);
  }
}

void FakeTmdb::refuse_posters_of(const std::string& imdb_id) {
  FakeRoute missing;
  missing.status = 404;
  missing.body = "not found";
  for (const std::string& path : image_paths_of(tmdb_fixtures() / imdb_id)) {
    // This route names no query parameters, like the one from serve_images, so the later added
    // wins. Call this after serve_images, or the image would answer again.
    server_.serve(path, missing);
  }
}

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
  // A folder with only find.json serves just the lookup. Returning here also keeps the code below
  // from taking the first entry of empty result lists.
  if (!std::filesystem::exists(folder / "details_en.json")) {
    return;
  }
  const store::Json find = store::parse_json(store::read_whole_file(folder / "find.json"));
  // A non-empty movie_results makes the title a film; otherwise tv_results must have an entry. A
  // first film id of 42 gives "/3/movie/42" and, with a tail, "/3/movie/42/images".
  const bool film = !find["movie_results"].empty();
  const std::string media_type = film ? "movie" : "tv";
  const int id = (film ? find["movie_results"] : find["tv_results"])[0]["id"].get<int>();
  // The language is part of the match, because both details files share one path, as do both image
  // lists. A request that leaves it out matches none of these routes.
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

// All three addresses can be the same server because the route paths differ: /3/, /t/p/ and
// /translate_a/.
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
    // rfind with position 0 tests only the start of the path, so "/3/find/x" counts and
    // "/t/p/w500/3/x.jpg" does not.
    count += request.path.rfind("/3/", 0) == 0 ? 1 : 0;
  }
  return count;
}

}  // namespace reelnest::test
