/*
 * Follows the TMDB key from storage to use: saving and loading it, choosing between its sources,
 * and asking TMDB whether it is valid. Each test works on a TestApp of its own, and FakeTmdb
 * stands in for the service. Besides the results, the tests check that no key appears in the log.
 */
#include "core/app/tmdb_key.h"

#include <gtest/gtest.h>

#include <map>

#include "core/base/app_paths.h"
#include "core/metadata/tmdb_key_check.h"
#include "core/store/user_settings.h"
#include "support/fake_tmdb.h"
#include "support/test_app.h"

namespace reelnest::app {
namespace {

constexpr const char* SAVED_KEY = "5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a";

EnvironmentLookup environment_of(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    return found == variables.end() ? std::nullopt : std::optional(found->second);
  };
}

TEST(TmdbKey, TheSavedKeyIsEncryptedOnDiskAndReadBackAfterARestart) {
  test::TestApp app;
  save_tmdb_key(app.context(), SAVED_KEY);
  const std::filesystem::path file = app.app_data_dir() / "tmdb_key.json";
  ASSERT_TRUE(std::filesystem::exists(file));
  // Searches the raw file for the key, so storing it as plain text anywhere in the JSON would
  // fail.
  EXPECT_EQ(test::read_text(file).find(SAVED_KEY), std::string::npos);
  // The store is reopened first so that the key has to come from the file and not from memory.
  app.reopen_store();
  EXPECT_EQ(load_saved_tmdb_key(app.context()), SAVED_KEY);
  for (const std::string& line : app.log_lines()) {
    EXPECT_EQ(line.find(SAVED_KEY), std::string::npos) << line;
  }
  // Saving an empty key clears the saved one; loading then gives empty text and no error.
  save_tmdb_key(app.context(), "");
  EXPECT_EQ(load_saved_tmdb_key(app.context()), "");
}

TEST(TmdbKey, TheEnvironmentWinsOverTheSavedKeyWhichWinsOverTheSettingsFile) {
  struct Case {
    const char* environment;
    const char* saved;
    const char* in_file;
    const char* used;
  };
  // An empty variable counts as unset and an empty saved key as none, so the next source is used.
  // With no source at all the key is empty.
  const Case cases[] = {
      {"from-environment", SAVED_KEY, "from-file", "from-environment"},
      {"", SAVED_KEY, "from-file", SAVED_KEY},
      {nullptr, SAVED_KEY, "from-file", SAVED_KEY},
      {nullptr, "", "from-file", "from-file"},
      {nullptr, "", nullptr, ""},
      {"from-environment", "", "from-file", "from-environment"},
  };
  for (const Case& c : cases) {
    // A new app for each case keeps a key saved in one case from deciding the next.
    test::TestApp app;
    save_tmdb_key(app.context(), c.saved);
    // A null leaves the member out of the file altogether, which is not the same as writing an
    // empty text.
    if (c.in_file != nullptr) {
      store::change_user_settings(
          app.context(), [&](store::Json& settings) { settings["tmdb_api_key"] = c.in_file; });
    }
    std::map<std::string, std::string> variables;
    if (c.environment != nullptr) {
      variables[TMDB_KEY_VARIABLE] = c.environment;
    }
    EXPECT_EQ(current_settings(app.context(), environment_of(variables)).tmdb_api_key, c.used)
        << "environment " << (c.environment ? c.environment : "unset") << ", saved " << c.saved;
  }
}

TEST(TmdbKeyCheck, AsksTmdbOnceAndTellsAcceptedFromRejectedFromUnreachable) {
  test::TestApp app;
  test::FakeTmdb tmdb;
  test::FakeRoute accepted_route;
  accepted_route.body = R"({"images": {}})";
  test::FakeRoute rejected_route;
  rejected_route.status = 401;
  rejected_route.body = R"({"status_code": 7, "success": false})";
  // This route answers only requests whose api_key is the right one; any other key falls to the
  // 401 route registered next.
  tmdb.server().serve("/3/configuration", accepted_route, {{"api_key", test::FakeTmdb::API_KEY}});
  tmdb.server().serve("/3/configuration", rejected_route);
  base::Settings settings = tmdb.settings();
  settings.tmdb_api_key = test::FakeTmdb::API_KEY;
  const metadata::TmdbKeyCheck accepted = metadata::check_tmdb_key(app.context(), settings);
  EXPECT_TRUE(accepted.accepted) << accepted.text;
  EXPECT_EQ(tmdb.server().request_count("/3/configuration"), 1);

  settings.tmdb_api_key = "wrong-key-wrong-key";
  const metadata::TmdbKeyCheck rejected = metadata::check_tmdb_key(app.context(), settings);
  EXPECT_FALSE(rejected.accepted);
  EXPECT_EQ(rejected.text, "❌ TMDB این کلید را نپذیرفت");
  // The count runs on from the first check: 2 means one request for each, so a rejection is not
  // tried again.
  EXPECT_EQ(tmdb.server().request_count("/3/configuration"), 2);

  // Nothing is expected to listen on port 1 of the loopback address, so the connection fails
  // without leaving the machine.
  settings.tmdb_api_base = "http://127.0.0.1:1";
  const metadata::TmdbKeyCheck unreachable = metadata::check_tmdb_key(app.context(), settings);
  EXPECT_FALSE(unreachable.accepted);
  // Only part of the message is compared, which leaves room for details around it.
  EXPECT_NE(unreachable.text.find("اتصال به TMDB برقرار نشد"), std::string::npos)
      << unreachable.text;
  // The key travels in the request's query, so a logged address would give it away. The loop runs
  // last to cover the lines of all three checks.
  for (const std::string& line : app.log_lines()) {
    EXPECT_EQ(line.find("wrong-key-wrong-key"), std::string::npos) << line;
    EXPECT_EQ(line.find(test::FakeTmdb::API_KEY), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace reelnest::app
