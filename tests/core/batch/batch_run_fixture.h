#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app/app_state.h"
#include "core/app/settings.h"
#include "core/batch/batch_run.h"
#include "core/imaging/poster_assets.h"
#include "support/fake_tmdb.h"
#include "support/fake_user_interface.h"
#include "support/test_app.h"

namespace reelnest::batch::test_support {

inline constexpr const char* GOONIES = "tt0089218";
inline constexpr const char* MATRIX = "tt0133093";
inline constexpr const char* BREAKING_BAD = "tt0903747";
inline constexpr const char* NO_IMAGES = "tt7000002";
inline constexpr const char* UNKNOWN = "tt9999999";
// A code whose lookup the tests make fail (TMDB answers with a page, not JSON).
inline constexpr const char* BROKEN = "tt1234567";

std::string imdb_link(const std::string& imdb_code);

// A batch run against the fake TMDB, its image server serving a 500 x 750 JPEG for every poster
// and cast portrait of the fixtures, and Breaking Bad cut to three seasons. The target folder is
// "films".
class BatchRunFixture {
 public:
  BatchRunFixture();

  // Runs with the request's links; the rest of the request as `request` holds it.
  BatchOutcome run(const std::vector<std::string>& links);

  // The only folder directly inside the target folder whose name starts with `prefix`.
  std::filesystem::path title_folder(const std::string& prefix) const;
  std::vector<std::string> folder_names() const;
  bool logged(const std::string& message) const;  // the log file has this message
  // `text` with the fixture's own folder written as "<root>", its server's address as
  // "<server>" and the random part of temporary file names as "<random>".
  std::string neutral(const std::string& text);

  test::TestApp app;
  test::FakeTmdb tmdb;
  base::Settings settings;
  app::AppState state;
  test::FakeUserInterface ui;
  imaging::RandomEngine random{11};
  std::filesystem::path resources;
  std::filesystem::path target;
  BatchRequest request;
  std::optional<int> lookups_ahead;                // the run's own when not set
  std::optional<std::size_t> prefetch_held_bytes;  // the run's own when not set
  metadata::LookupLimits lookup_limits;
  // How the poster jobs wait between tries; empty: the program's own (stoppable) sleep.
  std::function<void(std::chrono::milliseconds)> poster_retry_wait = [](std::chrono::milliseconds) {
  };
  std::optional<std::size_t> path_limit;  // the whole-path limit of Windows without long paths
};

}  // namespace reelnest::batch::test_support
