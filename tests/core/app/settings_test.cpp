/*
 * Checks how resolve_settings layers the built-in defaults, the user's JSON and the environment,
 * and what it tells the user about values it refuses. The environment is a map wrapped by
 * environment_of, so the machine's own variables play no part. resolve_told also collects the
 * notices, and the table tests compare both the resulting value and the notices for inputs at and
 * beyond the limits.
 */
#include "core/app/settings.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

namespace reelnest::app {
namespace {

EnvironmentLookup environment_of(std::map<std::string, std::string> values) {
  // The map is captured by value, because the lookup is used after this function has returned.
  return [values](const char* name) -> std::optional<std::string> {
    const auto it = values.find(name);
    return it == values.end() ? std::nullopt : std::optional(it->second);
  };
}

TEST(Settings, BuiltInDefaultsCarryNoApiKeyAndOnlyOurOwnDomains) {
  const base::Settings s = resolve_settings(store::Json::object(), environment_of({}));
  EXPECT_EQ(s.tmdb_api_key, "");
  for (const std::string* origin : {&s.tmdb_api_base, &s.tmdb_image_base, &s.translate_url}) {
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(origin->rfind("https:", 0), 0u) << *origin;
  }
  EXPECT_EQ(s.site_url, "https://reelnest.example");
  EXPECT_EQ(s.update_url.rfind("https://reelnest.example", 0), 0u);
  EXPECT_EQ(s.proxy, "");
}

TEST(Settings, UserFileOverridesDefaultsAndEnvironmentOverridesBoth) {
  const auto user = store::Json::parse(R"({
    "tmdb_api_key": "0123456789abcdef0123456789abcdef",
    "tmdb_api_base": "http://127.0.0.1:1",
    "update_url": 42,
    "watermark_text": "MySite",
    "proxy": "http://127.0.0.1:3128"
  })");
  // tmdb_api_base and the watermark are given in both places, so the environment's value must win;
  // the key is only in the user's JSON and must come from there.
  const base::Settings s =
      resolve_settings(user, environment_of({{"REELNEST_TMDB_API_BASE", "http://127.0.0.1:2"},
                                             {"REELNEST_WATERMARK", "EnvSite"},
                                             {"REELNEST_PROXY", ""}}));
  EXPECT_EQ(s.tmdb_api_key, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(s.tmdb_api_base, "http://127.0.0.1:2");
  EXPECT_EQ(s.watermark_text, "EnvSite");
  // A member that is not text, and an empty environment variable, change nothing.
  EXPECT_EQ(s.update_url, built_in_settings().update_url);
  EXPECT_EQ(s.proxy, "http://127.0.0.1:3128");
}

// The settings resolved from `user` with no environment, and what the user was told.
struct Resolved {
  base::Settings settings;
  std::vector<std::string> notices;
};

Resolved resolve_told(const store::Json& user) {
  Resolved resolved;
  // The callback appends to the result by reference, so the notices stand in the order in which
  // they were given.
  resolved.settings = resolve_settings(
      user, environment_of({}), [&](const std::string& text) { resolved.notices.push_back(text); });
  return resolved;
}

TEST(Settings, TheTmdbRateIsANumberFromOneToFiftyOrTheDefaultAndANotice) {
  const double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();
  const double INF = std::numeric_limits<double>::infinity();
  // Both limits are themselves accepted, while 0.99 and 51 are not. Digits in a string, true and
  // an array holding 20 are refused rather than converted. NaN compares false with every number,
  // so a check that only asks "below 1 or above 50" would let it through.
  const struct {
    store::Json value;
    double rate;  // 35 (the default) for a value refused
  } cases[] = {
      {10, 10},
      {2.5, 2.5},
      {1, 1},
      {50, 50},
      {1e-300, 35},
      {1e-9, 35},
      {0.99, 35},
      {0, 35},
      {-1, 35},
      {51, 35},
      {1e300, 35},
      {NAN_VALUE, 35},
      {INF, 35},
      {-INF, 35},
      {"abc", 35},
      {"20", 35},
      {nullptr, 35},
      {true, 35},
      {store::Json::array({20}), 35},
  };
  for (const auto& c : cases) {
    // The JSON value is built directly and not parsed, since JSON text cannot express NaN or
    // infinity.
    const Resolved r = resolve_told({{"tmdb_requests_per_second", c.value}});
    EXPECT_EQ(r.settings.tmdb_requests_per_second, c.rate) << c.value;
    // No accepted case uses 35, so in this table that rate always marks a refused value. A new
    // case that accepts 35 would break this test.
    if (c.rate == 35) {
      EXPECT_EQ(r.notices,
                std::vector<std::string>{
                    "مقدار tmdb_requests_per_second در "
                    "user_settings.json پذیرفته نشد (عددی از 1 تا "
                    "50 لازم است)؛ مقدار پیش‌فرض 35 به کار رفت."})
          << c.value;
    } else {
      EXPECT_TRUE(r.notices.empty()) << c.value;
    }
  }
  const Resolved absent = resolve_told(store::Json::object());
  EXPECT_EQ(absent.settings.tmdb_requests_per_second, 35);
  EXPECT_TRUE(absent.notices.empty()) << "a member left out is no mistake";
}

TEST(Settings, TitlesPreparedAheadAreAWholeNumberUpTo16OrTheDefaultAndANotice) {
  // The kind of number counts: 2.0 is refused although it is whole. The two huge integers guard
  // against narrowing before the range check: cut to 32 bits, 18446744073709551615 would become -1
  // and -9223372036854775808 would become 0, which is in range.
  const struct {
    const char* user;
    int titles;  // 4 (the default) for a value refused
  } cases[] = {
      {R"({"prefetch_titles": 0})", 0},
      {R"({"prefetch_titles": 16})", 16},
      {R"({"prefetch_titles": 17})", 4},
      {R"({"prefetch_titles": -1})", 4},
      {R"({"prefetch_titles": 2.5})", 4},
      {R"({"prefetch_titles": 2.0})", 4},
      {R"({"prefetch_titles": "2"})", 4},
      {R"({"prefetch_titles": 18446744073709551615})", 4},
      {R"({"prefetch_titles": -9223372036854775808})", 4},
      {R"({"prefetch_titles": 1e300})", 4},
  };
  for (const auto& c : cases) {
    // The cases are kept as JSON text so that the parser itself decides between integer and
    // floating point.
    const Resolved r = resolve_told(store::Json::parse(c.user));
    EXPECT_EQ(r.settings.prefetch_titles, c.titles) << c.user;
    // Again the default, 4, is no accepted case, so it stands for a refusal with exactly one
    // notice.
    EXPECT_EQ(r.notices.size(), c.titles == 4 ? 1u : 0u) << c.user;
  }
  EXPECT_EQ(resolve_told(store::Json::parse(R"({"prefetch_titles": 17})")).notices.at(0),
            "مقدار prefetch_titles در user_settings.json پذیرفته نشد (عددی درست از 0 تا 16 لازم "
            "است)؛ مقدار پیش‌فرض 4 به کار رفت.");
}

TEST(Settings, ATextSettingThatIsNoTextKeepsTheDefaultAndIsTold) {
  // A null counts as a wrong type and not as a member left out, so it gives a notice too. The text
  // "x" is taken as it is, without a check that it is an address.
  const Resolved r =
      resolve_told(store::Json::parse(R"({"update_url": 42, "proxy": null, "site_url": "x"})"));
  EXPECT_EQ(r.settings.update_url, built_in_settings().update_url);
  EXPECT_EQ(r.settings.proxy, "");
  EXPECT_EQ(r.settings.site_url, "x");
  // The order is compared as well: update_url is reported before proxy.
  EXPECT_EQ(r.notices,
            (std::vector<std::string>{"مقدار update_url در user_settings.json متن نیست و پذیرفته "
                                      "نشد؛ مقدار پیش‌فرض به "
                                      "کار رفت.",
                                      "مقدار proxy در user_settings.json متن نیست و پذیرفته نشد؛ "
                                      "مقدار پیش‌فرض به کار "
                                      "رفت."}));
}

TEST(Settings, IgnoresASettingsValueThatIsNotAnObject) {
  // An array at the top level is passed over without an exception, and the defaults remain.
  const base::Settings s = resolve_settings(store::Json::array({1, 2}), environment_of({}));
  EXPECT_EQ(s.tmdb_api_base, built_in_settings().tmdb_api_base);
}

}  // namespace
}  // namespace reelnest::app
