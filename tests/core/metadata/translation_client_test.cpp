#include "core/metadata/translation_client.h"

#include <gtest/gtest.h>

#include "support/fake_http_server.h"
#include "support/fake_tmdb.h"
#include "support/test_app.h"

namespace reelnest::metadata {
namespace {

using namespace std::chrono_literals;

constexpr const char* ENGLISH =
    "A young teenager and his friends embark on an adventure to find a legendary pirate's "
    "long-lost treasure.";
constexpr const char* PERSIAN =
    "یک نوجوان و دوستانش برای یافتن گنج افسانه‌ای یک "
    "دزد "
    "دریایی "
    "به "
    "ماجراجویی "
    "می‌روند.";

TEST(TranslateText, AsksForPersianWithSourceDetectionAndJoinsTheSegments) {
  test::TestApp app;
  test::FakeTmdb fake;

  EXPECT_EQ(translate_text(app.context(), fake.settings(), ENGLISH), PERSIAN);

  const auto requests = fake.server().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, test::FakeTmdb::TRANSLATE_PATH);
  const std::map<std::string, std::string> expected{
      {"client", "gtx"}, {"sl", "auto"}, {"tl", "fa"}, {"dt", "t"}, {"q", ENGLISH}};
  EXPECT_EQ(requests[0].query, expected);
  EXPECT_TRUE(app.log_messages().empty());
}

TEST(TranslateText, BlankTextIsNotSent) {
  test::TestApp app;
  test::FakeTmdb fake;

  EXPECT_EQ(translate_text(app.context(), fake.settings(), ""), "");
  EXPECT_EQ(translate_text(app.context(), fake.settings(), " \n\t "), "");
  EXPECT_EQ(fake.server().total_requests(), 0);
}

TEST(TranslateText, AnyFailureKeepsTheInputAndIsLogged) {
  const struct {
    const char* name;
    int status;
    const char* body;
    bool drop;
  } cases[] = {
      {"server error", 503, "<html>busy</html>", false},
      {"not JSON", 200, "<html>ok</html>", false},
      {"unexpected shape", 200, R"({"sentences": []})", false},
      {"silent server", 200, "", true},
  };
  for (const auto& c : cases) {
    test::TestApp app;
    test::FakeHttpServer server;
    test::FakeRoute route;
    route.status = c.status;
    route.body = c.body;
    route.drop = c.drop;
    server.serve(test::FakeTmdb::TRANSLATE_PATH, route);
    base::Settings settings;
    settings.translate_url = server.base_url();
    TranslationOptions options;
    options.timeout = 300ms;

    EXPECT_EQ(translate_text(app.context(), settings, ENGLISH, options), ENGLISH) << c.name;
    const auto lines = app.log_lines();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_NE(lines[0].find(" - ERROR - خطا در ترجمه: "), std::string::npos) << lines[0];
  }
}

TEST(TranslateText, AnEmptyAnswerGivesTheInputBack) {
  test::TestApp app;
  test::FakeHttpServer server;
  test::FakeRoute route;
  route.body = R"([[], null, "en"])";
  server.serve(test::FakeTmdb::TRANSLATE_PATH, route);
  base::Settings settings;
  settings.translate_url = server.base_url();

  EXPECT_EQ(translate_text(app.context(), settings, ENGLISH), ENGLISH);
  EXPECT_TRUE(app.log_messages().empty());
}

TEST(ReadTranslationAnswer, SkipsSegmentsWithoutTextAndRefusesOtherShapes) {
  EXPECT_EQ(read_translation_answer(R"([[["سلام ", "Hello ", null], [null], ["دنیا", "world"]]])"),
            "سلام دنیا");
  for (const char* body : {"[]", "{}", "[null]", R"(["text"])", "nonsense"}) {
    EXPECT_ANY_THROW(read_translation_answer(body)) << body;
  }
}

}  // namespace
}  // namespace reelnest::metadata
