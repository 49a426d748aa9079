/*
 * Builds the canned answers and the prepared application that the title lookup tests share.
 */
#include "lookup_test_support.h"

#include "core/metadata/metadata_cache.h"

namespace reelnest::metadata {

test::FakeRoute answer(std::string body, int status, int answers) {
  test::FakeRoute route;
  route.status = status;
  route.body = std::move(body);
  route.answers = answers;
  return route;
}

void LookupFixture::setup_cache_folder() {
  setup_cache(app.context());
  // A route that stays silent holds a request up for the whole timeout, so short limits keep the
  // failure tests quick.
  limits.tmdb.timeout = std::chrono::milliseconds(500);
  limits.translation_timeout = std::chrono::milliseconds(500);
}

std::vector<std::string> LookupFixture::messages_with(const std::string& text) const {
  std::vector<std::string> found;
  for (const std::string& message : app.log_messages()) {
    if (message.find(text) != std::string::npos) {
      found.push_back(message);
    }
  }
  return found;
}

}  // namespace reelnest::metadata
