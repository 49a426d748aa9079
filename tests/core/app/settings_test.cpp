/*
 * Checks how settings are merged from three layers: built-in defaults, then the user's JSON, then
 * environment variables. Both inputs are passed in as values, so no real file or process
 * environment is touched. Values of the wrong type or out of range fall back without an error.
 */
#include "core/app/settings.h"

#include <gtest/gtest.h>

#include <map>

namespace reelnest::app {
namespace {

// Builds a lookup over a fixed map. The lambda copies the map, so it stays valid after the
// argument is gone; names not in the map count as unset.
EnvironmentLookup environment_of(std::map<std::string, std::string> values) {
  return [values](const char* name) -> std::optional<std::string> {
    const auto it = values.find(name);
    return it == values.end() ? std::nullopt : std::optional(it->second);
  };
}

TEST(Settings, BuiltInDefaultsCarryNoApiKeyAndOnlyOurOwnDomains) {
  const base::Settings s = resolve_settings(store::Json::object(), environment_of({}));
  EXPECT_EQ(s.tmdb_api_key, "");
  for (const std::string* origin : {&s.tmdb_api_base, &s.tmdb_image_base, &s.translate_url}) {
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(origin->rfind("https:", 0), 0u) << *origin;
  }
  EXPECT_EQ(s.site_url, "https://reelnest.example");
  EXPECT_EQ(s.update_url.rfind("https://reelnest.example", 0), 0u);
  EXPECT_EQ(s.proxy, "");
}

TEST(Settings, UserFileOverridesDefaultsAndEnvironmentOverridesBoth) {
  // The API base and the watermark are set here and in the environment, the key only here, and the
  // update address has the wrong type.
  const auto user = store::Json::parse(R"({
    "tmdb_api_key": "0123456789abcdef0123456789abcdef",
    "tmdb_api_base": "http://127.0.0.1:1",
    "update_url": 42,
    "watermark_text": "MySite",
    "proxy": "http://127.0.0.1:3128"
  })");
  const base::Settings s =
      resolve_settings(user, environment_of({{"REELNEST_TMDB_API_BASE", "http://127.0.0.1:2"},
                                             {"REELNEST_WATERMARK", "EnvSite"},
                                             {"REELNEST_PROXY", ""}}));
  EXPECT_EQ(s.tmdb_api_key, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(s.tmdb_api_base, "http://127.0.0.1:2");
  EXPECT_EQ(s.watermark_text, "EnvSite");
  // A member that is not text, and an empty environment variable, change nothing.
  EXPECT_EQ(s.update_url, built_in_settings().update_url);
  // The user's proxy survives because the empty variable does not count as a value.
  EXPECT_EQ(s.proxy, "http://127.0.0.1:3128");
}

TEST(Settings, TheTmdbRateIsAPositiveNumberOrTheDefault) {
  const struct {
    const char* user;
    double rate;
  } cases[] = {
      {R"({"tmdb_requests_per_second": 10})", 10},   {R"({"tmdb_requests_per_second": 2.5})", 2.5},
      {R"({"tmdb_requests_per_second": 0})", 35},    {R"({"tmdb_requests_per_second": -4})", 35},
      {R"({"tmdb_requests_per_second": "50"})", 35}, {R"({})", 35},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        resolve_settings(store::Json::parse(c.user), environment_of({})).tmdb_requests_per_second,
        c.rate)
        << c.user;
  }
}

TEST(Settings, TitlesPreparedAheadAreAWholeNumberUpTo16OrTheDefault) {
  const struct {
    const char* user;
    int titles;
  } cases[] = {
      {R"({"prefetch_titles": 0})", 0},
      {R"({"prefetch_titles": 16})", 16},
      {R"({"prefetch_titles": 17})", 4},
      {R"({"prefetch_titles": -1})", 4},
      {R"({"prefetch_titles": 2.5})", 4},
      {R"({"prefetch_titles": "2"})", 4},
      {R"({})", 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolve_settings(store::Json::parse(c.user), environment_of({})).prefetch_titles,
              c.titles)
        << c.user;
  }
}

TEST(Settings, IgnoresASettingsValueThatIsNotAnObject) {
  const base::Settings s = resolve_settings(store::Json::array({1, 2}), environment_of({}));
  EXPECT_EQ(s.tmdb_api_base, built_in_settings().tmdb_api_base);
}

}  // namespace
}  // namespace reelnest::app
