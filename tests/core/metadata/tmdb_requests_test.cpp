/*
 * Exercises the TMDB request helpers: how long a throttled request waits, how a request URL is put
 * together, and which failures tmdb_get_all asks again. The batch tests script a local fake server
 * with routes that answer a limited number of times, run a batch against it, then compare the
 * outcomes with the number of requests the server counted. Limits and options are passed in by
 * each test, so waits and deadlines can be kept short.
 */
#include "core/metadata/tmdb_requests.h"

#include <gtest/gtest.h>

#include "support/fake_http_server.h"
#include "support/fake_tmdb.h"

namespace reelnest::metadata {
namespace {

using namespace std::chrono_literals;

TEST(ThrottleWait, HonoursRetryAfterWithinItsBound) {
  const TmdbLimits limits;
  // A whole number of seconds is obeyed up to 10 s, so 120 becomes 10. A negative number, an HTTP
  // date, an empty value and no header at all fall back to 1 s.
  const struct {
    const char* retry_after;  // nullptr: no header
    std::chrono::milliseconds wait;
  } cases[] = {
      {"3", 3s},    {"0", 0s},     {"10", 10s},
      {"120", 10s}, {"-4", 1s},    {"Wed, 21 Oct 2026 07:28:00 GMT", 1s},
      {"", 1s},     {nullptr, 1s},
  };
  for (const auto& c : cases) {
    net::HttpHeaders headers;
    if (c.retry_after != nullptr) {
      headers.add("retry-after", c.retry_after);
    }
    EXPECT_EQ(throttle_wait(headers, limits), c.wait) << (c.retry_after ? c.retry_after : "none");
  }
}

TEST(TmdbUrl, PutsTheKeyFirstAndEncodesIt) {
  base::Settings settings;
  settings.tmdb_api_base = "http://127.0.0.1:9/";
  settings.tmdb_api_key = "k&y";
  // The base's trailing slash and the path's leading one become a single slash. The & of the key
  // turns into %26, or it would start a new parameter.
  EXPECT_EQ(tmdb_url(settings, "/3/find/tt1", "&language=fa"),
            "http://127.0.0.1:9/3/find/tt1?api_key=k%26y&language=fa");
}

TEST(TmdbGetAll, RetriesAThrottledRequestThenGivesTheAnswer) {
  test::FakeHttpServer server;
  test::FakeRoute fine;
  fine.body = R"({"ok": true})";
  server.serve("/3/movie/1", fine);
  test::FakeRoute throttled;
  throttled.status = 429;
  throttled.body = test::fixture_bytes("tmdb/throttled.json");
  throttled.headers.emplace_back("Retry-After", "0");
  // Served last on the same path, this route takes the first two requests and then gives way to
  // `fine`: 429, 429, 200 are the three requests counted below.
  throttled.answers = 2;
  server.serve("/3/movie/1", throttled);

  const auto outcomes = tmdb_get_all({server.url("/3/movie/1")}, {}, TmdbLimits{});

  EXPECT_EQ(outcomes.at(0).get().body, R"({"ok": true})");
  EXPECT_EQ(server.request_count("/3/movie/1"), 3);
}

TEST(TmdbGetAll, AThrottleThatDoesNotEndFailsAsANetworkFailureAfterThreeTries) {
  test::FakeHttpServer server;
  test::FakeRoute throttled;
  throttled.status = 429;
  throttled.body = test::fixture_bytes("tmdb/throttled.json");
  server.serve("/3/movie/1", throttled);
  TmdbLimits limits;
  // With no Retry-After header this is the wait between tries; the default of 1 s would slow the
  // test.
  limits.throttle_wait_without_retry_after = 10ms;

  const auto outcomes = tmdb_get_all({server.url("/3/movie/1?api_key=secret")}, {}, limits);

  ASSERT_FALSE(outcomes.at(0).ok());
  EXPECT_EQ(outcomes[0].error()->kind(), net::HttpErrorKind::status);
  EXPECT_EQ(outcomes[0].error()->status(), 429);
  // The requested URL carries the key, so an error text that quoted the URL unchanged would leak
  // it.
  EXPECT_EQ(std::string(outcomes[0].error()->what()).find("secret"), std::string::npos);
  EXPECT_EQ(server.request_count("/3/movie/1"), 3);
}

// A server error, a dropped connection or a time-out is asked once more, with a deadline of its
// own; an answer that would be the same again is not.
TEST(TmdbGetAll, AsksOnceMoreAfterATransientFailureOnly) {
  test::FakeRoute busy;
  busy.status = 503;
  busy.body = "busy";
  test::FakeRoute cut;
  cut.body = R"({"ok": "cut short"})";
  cut.close_mid_body = true;
  test::FakeRoute silent;
  silent.drop = true;
  test::FakeRoute missing;
  missing.status = 404;
  missing.body = R"({"status_code": 34})";
  const struct {
    const char* name;
    test::FakeRoute failure;
    // With two 503s both tries are used up and the 503 comes back as an answer, not as an error,
    // unlike a lasting 429.
    int failures;  // answers of `failure` before the good one
    long status;   // of the answer; 0: a failure
    int requests;
  } cases[] = {
      {"503 once", busy, 1, 200, 2},      {"cut short once", cut, 1, 200, 2},
      {"silent once", silent, 1, 200, 2}, {"503 twice", busy, 2, 503, 2},
      {"404", missing, 1, 404, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::FakeHttpServer server;
    test::FakeRoute fine;
    fine.body = R"({"ok": true})";
    // Within its own deadline, not within what the first try left of one.
    fine.delay = 200ms;
    server.serve("/3/movie/1", fine);
    test::FakeRoute failure = c.failure;
    failure.answers = c.failures;
    server.serve("/3/movie/1", failure);
    test::FakeRoute other;
    other.body = "{}";
    server.serve("/3/movie/2", other);
    net::RequestOptions options;
    options.read_timeout = 1s;
    // Shorter than the read time-out, so the deadline ends the silent try: its 300 ms are gone
    // when the second try starts, which needs 200 ms more.
    options.deadline = 300ms;

    const auto outcomes =
        tmdb_get_all({server.url("/3/movie/1"), server.url("/3/movie/2")}, options, TmdbLimits{});

    EXPECT_EQ(outcomes.at(0).ok() ? outcomes[0].get().status : 0, c.status);
    EXPECT_EQ(server.request_count("/3/movie/1"), c.requests);
    EXPECT_EQ(server.request_count("/3/movie/2"), 1) << "the answered request is not asked again";
  }
}

}  // namespace
}  // namespace reelnest::metadata
