#pragma once

#include <chrono>
#include <string>

#include "core/app/settings.h"
#include "support/fake_http_server.h"

namespace reelnest::test {

// The TMDB API, its image server and the translation endpoint on one fake server, fed from
// tests/fixtures/tmdb: every folder there is named after an IMDb code and holds the answers to
// that title's requests (find.json, details_fa.json, details_en.json, images_en.json,
// images_fa.json, credits.json, videos.json; the film or series is the one find.json names).
// The translation endpoint answers with tests/fixtures/translate/goonies_fa.json.
class FakeTmdb {
 public:
  static constexpr const char* API_KEY = "0123456789abcdef0123456789abcdef";

  FakeTmdb();

  FakeHttpServer& server() { return server_; }
  // Settings whose TMDB, image and translation addresses point at this server.
  base::Settings settings() const;

  static std::string find_path(const std::string& imdb_id) { return "/3/find/" + imdb_id; }
  static std::string title_path(const std::string& media_type, int id,
                                const std::string& tail = "") {
    return "/3/" + media_type + "/" + std::to_string(id) + tail;
  }
  static constexpr const char* TRANSLATE_PATH = "/translate_a/single";

  // Requests to TMDB's API paths (under /3/), summed.
  int tmdb_requests() const;

  // Serves `image` (any bytes) for every poster path the fixtures' image lists name and every
  // portrait path (w185) their credits name.
  void serve_images(const FakeRoute& image);
  // Every image answers only after `delay`.
  void delay_images(std::chrono::milliseconds delay);
  // The posters of the title with this IMDb code answer 404.
  void refuse_posters_of(const std::string& imdb_id);

 private:
  void serve_title_folder(const std::string& imdb_id);

  FakeHttpServer server_;
};

}  // namespace reelnest::test
