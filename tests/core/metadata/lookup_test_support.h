#pragma once

#include <string>
#include <vector>

#include "core/app/settings.h"
#include "core/metadata/title_lookup.h"
#include "support/fake_tmdb.h"
#include "support/test_app.h"

namespace reelnest::metadata {

// A route of the fake server answering `body` with `status`, `answers` times (-1: always).
test::FakeRoute answer(std::string body, int status = 200, int answers = -1);

// A test application with a fake TMDB, the metadata cache folder and a lookup memo.
struct LookupFixture {
  LookupFixture() : settings(fake.settings()) { setup_cache_folder(); }

  void setup_cache_folder();
  LookupServices services() { return {app.context(), settings, memo, limits}; }
  LookupResult look_up(const std::string& imdb_id) {
    return get_movie_or_tv_info(services(), imdb_id);
  }
  // Log messages that contain `text`.
  std::vector<std::string> messages_with(const std::string& text) const;

  test::TestApp app;
  test::FakeTmdb fake;
  base::Settings settings;
  LookupMemo memo;
  LookupLimits limits;
};

}  // namespace reelnest::metadata
