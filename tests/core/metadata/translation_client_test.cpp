/*
 * Checks the translation client against a fake endpoint: the query it sends, how it joins the
 * segments of an answer, and what the caller gets when something goes wrong. On failure
 * translate_text hands back its input while try_translate_text gives nullopt, and each failed call
 * leaves an error line in the app's log. Tests that script their own answers point
 * settings.translate_url at a plain fake server; the others use the answer FakeTmdb gives, in one
 * case with a failing route laid over it.
 */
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
// The adjacent literals form one string, so the space that ends a piece belongs to the expected
// text.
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
  // The whole map is compared, so an extra parameter fails the test just as a missing one does.
  EXPECT_EQ(requests[0].query, expected);
  EXPECT_TRUE(app.log_messages().empty());
}

TEST(TranslateText, BlankTextIsNotSent) {
  test::TestApp app;
  test::FakeTmdb fake;

  EXPECT_EQ(translate_text(app.context(), fake.settings(), ""), "");
  // White space alone comes back as an empty string, not as the input it was.
  EXPECT_EQ(translate_text(app.context(), fake.settings(), " \n\t "), "");
  EXPECT_EQ(fake.server().total_requests(), 0);
}

TEST(TranslateText, AnyFailureKeepsTheInputAndIsLogged) {
  const struct {
    const char* name;
    int status;
    const char* body;
    bool drop;
    // A 503 or a silent server may recover and is asked twice; a 403 or an unreadable answer is
    // final after one request.
    bool retried;
  } cases[] = {
      {"server error", 503, "<html>busy</html>", false, true},
      {"refused", 403, "<html>no</html>", false, false},
      {"not JSON", 200, "<html>ok</html>", false, false},
      {"unexpected shape", 200, R"({"sentences": []})", false, false},
      {"silent server", 200, "", true, true},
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
    // The silent case waits this out on both of its tries, so it is kept short.
    options.timeout = 300ms;

    EXPECT_EQ(translate_text(app.context(), settings, ENGLISH, options), ENGLISH) << c.name;
    EXPECT_EQ(server.request_count(test::FakeTmdb::TRANSLATE_PATH), c.retried ? 2 : 1) << c.name;
    const auto lines = app.log_lines();
    // One line per call even where two requests were made: the first try's failure is not logged
    // on its own.
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_NE(lines[0].find(" - ERROR - خطا در ترجمه: "), std::string::npos) << lines[0];
  }
}

// An empty answer translated nothing: the input comes back, and the caller learns that it failed.
TEST(TranslateText, AnEmptyAnswerIsAFailedTranslation) {
  // The first answer has no segments, the second a single segment holding one space; both count as
  // empty.
  for (const char* body : {R"([[], null, "en"])", R"([[[" ", "x"]], null, "en"])"}) {
    test::TestApp app;
    test::FakeHttpServer server;
    test::FakeRoute route;
    route.body = body;
    server.serve(test::FakeTmdb::TRANSLATE_PATH, route);
    base::Settings settings;
    settings.translate_url = server.base_url();

    EXPECT_EQ(try_translate_text(app.context(), settings, ENGLISH), std::nullopt) << body;
    EXPECT_EQ(translate_text(app.context(), settings, ENGLISH), ENGLISH) << body;
    const auto lines = app.log_lines();
    // Two calls were made above and each logs its failure, so try_translate_text is not silent
    // either.
    ASSERT_EQ(lines.size(), 2u) << body;
    EXPECT_NE(lines[0].find(" - ERROR - خطا در ترجمه: "), std::string::npos) << lines[0];
    EXPECT_EQ(server.request_count(test::FakeTmdb::TRANSLATE_PATH), 2)
        << "an empty answer is not asked for again";
  }
}

TEST(TranslateText, AServerErrorOrADroppedAnswerIsAskedOnceMore) {
  test::FakeRoute busy;
  busy.status = 503;
  busy.body = "busy";
  test::FakeRoute silent;
  silent.drop = true;
  for (const test::FakeRoute& failure : {busy, silent}) {
    test::TestApp app;
    test::FakeTmdb fake;
    test::FakeRoute once = failure;
    // After one failure the fake's own translation answers the second try.
    once.answers = 1;
    fake.server().serve(test::FakeTmdb::TRANSLATE_PATH, once);
    TranslationOptions options;
    options.timeout = 300ms;

    EXPECT_EQ(translate_text(app.context(), fake.settings(), ENGLISH, options), PERSIAN);
    EXPECT_EQ(fake.server().request_count(test::FakeTmdb::TRANSLATE_PATH), 2);
    // A failure that the second try makes good leaves nothing in the log.
    EXPECT_TRUE(app.log_messages().empty());
  }
}

TEST(ReadTranslationAnswer, SkipsSegmentsWithoutTextAndRefusesOtherShapes) {
  // The space between the words comes from the first segment itself; joining adds none.
  EXPECT_EQ(read_translation_answer(R"([[["سلام ", "Hello ", null], [null], ["دنیا", "world"]]])"),
            "سلام دنیا");
  // None of these is an array whose first element is a list of segments, and the last is not JSON
  // at all.
  for (const char* body : {"[]", "{}", "[null]", R"(["text"])", "nonsense"}) {
    EXPECT_ANY_THROW(read_translation_answer(body)) << body;
  }
}

}  // namespace
}  // namespace reelnest::metadata
