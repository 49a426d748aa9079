/*
 * Provokes failures of the HTTP client and checks the kind, the timing and the text of the
 * resulting HttpError. Most tests set up a misbehaving route and pass its URL to a helper that
 * turns the thrown error into a return value; streamed calls catch it themselves. Short time-outs
 * keep the runs quick, and the delays on the routes are chosen just above or below them, so a
 * changed time-out can alter what a test proves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/net/http_client.h"
#include "support/fake_http_server.h"

namespace reelnest::net {
namespace {

using namespace std::chrono_literals;
using test::FakeHttpServer;
using test::FakeRoute;

// The 300 ms read time-out is the figure the route delays below are measured against: 200 ms
// pauses must pass, 1500 ms pauses must not.
RequestOptions impatient_options() {
  RequestOptions options;
  options.connect_timeout = 1000ms;
  options.read_timeout = 300ms;
  return options;
}

// Returns a copy of the error, so it outlives the catch block. Exceptions of other types are not
// caught and fail the test by themselves.
HttpError failure_of(const std::string& url, const RequestOptions& options) {
  try {
    http_get(url, options);
  } catch (const HttpError& error) {
    return error;
  }
  ADD_FAILURE() << "no failure for " << url;
  // Only there to let the test go on. The failure is already recorded, so a case that expects a
  // connection error cannot pass by way of this value.
  return HttpError(HttpErrorKind::connection, "none");
}

// A port nothing listens on: a server that started there and stopped.
std::string closed_port_url() {
  auto server = std::make_unique<FakeHttpServer>();
  // The URL must be taken before reset(), which destroys the object that builds it.
  const std::string url = server->url("/gone");
  server.reset();
  return url;
}

TEST(HttpFailures, ASilentServerIsAReadTimeoutWithinItsBound) {
  FakeHttpServer server;
  server.drop_path("/silent");

  const auto start = std::chrono::steady_clock::now();
  const HttpError error = failure_of(server.url("/silent"), impatient_options());
  const auto took = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(error.kind(), HttpErrorKind::timeout);
  // The lower bound shows that the client really waited for its 300 ms and did not fail at once
  // for another reason.
  EXPECT_GE(took, 300ms);
  EXPECT_LT(took, 1500ms);
}

// The answer has already begun when the 1500 ms pause comes, so the read time-out has to hold
// during the body as well as before the first byte.
TEST(HttpFailures, APauseInsideTheBodyLongerThanTheReadTimeoutIsATimeout) {
  FakeHttpServer server;
  FakeRoute route;
  route.body = std::string(4000, 'x');
  route.content_type = "application/octet-stream";
  route.mid_body_pause = 1500ms;
  server.serve("/stalls", route);

  EXPECT_EQ(failure_of(server.url("/stalls"), impatient_options()).kind(), HttpErrorKind::timeout);
}

// The two waits add up to 400 ms, which would fail if the 300 ms covered the transfer as a whole.
TEST(HttpFailures, SlowButSteadyDataIsNoTimeout) {
  FakeHttpServer server;
  FakeRoute route;
  route.body = std::string(4000, 'x');
  route.content_type = "application/octet-stream";
  route.delay = 200ms;
  route.mid_body_pause = 200ms;
  server.serve("/steady", route);

  // Each wait (200 ms) is shorter than the read time-out, the whole transfer is longer.
  EXPECT_EQ(http_get(server.url("/steady"), impatient_options()).body, route.body);
}

// At 50 ms a byte the 4000 bytes would take 200 seconds, and the 300 ms read time-out cannot end
// that. The test shows the two limits that can: a total deadline, and a minimum speed.
TEST(HttpFailures, ATricklingBodyEndsAtItsDeadlineOrItsLowSpeedLimit) {
  FakeHttpServer server;
  FakeRoute route;
  route.body = std::string(4000, 'x');
  route.content_type = "application/octet-stream";
  route.trickle = 50ms;  // one byte every 50 ms: never a wait as long as the read time-out
  server.serve("/trickle", route);

  RequestOptions deadline = impatient_options();
  deadline.deadline = 600ms;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(failure_of(server.url("/trickle"), deadline).kind(), HttpErrorKind::timeout);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);

  // A streamed download has no deadline; it ends once fewer bytes than the limit arrive.
  RequestOptions stalled = impatient_options();
  // The trickle brings about 20 bytes a second, far below 1024, so the limit should act soon after
  // its one second.
  stalled.low_speed = LowSpeedLimit{1024, std::chrono::seconds(1)};
  start = std::chrono::steady_clock::now();
  try {
    http_get_streamed(server.url("/trickle"), stalled, {});
    ADD_FAILURE() << "the trickle was taken as a download";
  } catch (const HttpError& error) {
    EXPECT_EQ(error.kind(), HttpErrorKind::timeout);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);

  // Fast enough for the limit: a long download is no failure.
  FakeRoute steady;
  steady.body = std::string(200000, 'y');
  steady.content_type = "application/octet-stream";
  steady.mid_body_pause = 1200ms;
  server.serve("/steady", steady);
  // Raised above the 1200 ms pause, since the earlier 300 ms would end the transfer before the
  // speed limit came into play. The limit's two seconds also outlast the pause.
  stalled.read_timeout = 2s;
  stalled.low_speed = LowSpeedLimit{10, std::chrono::seconds(2)};
  std::size_t received = 0;
  http_get_streamed(server.url("/steady"), stalled,
                    {nullptr, [&](std::string_view chunk) { received += chunk.size(); }});
  EXPECT_EQ(received, steady.body.size());
}

TEST(HttpFailures, KindsOfFailure) {
  FakeHttpServer server;
  FakeRoute cut;
  cut.body = std::string(10000, 'y');
  cut.content_type = "application/octet-stream";
  cut.close_mid_body = true;
  server.serve("/cut", cut);
  FakeRoute big;
  big.body = std::string(5000, 'z');
  big.content_type = "application/octet-stream";
  server.serve("/big", big);
  RequestOptions small = impatient_options();
  // The /big body has 5000 bytes, 904 more than this allows.
  small.max_body_bytes = 4096;

  const struct {
    std::string url;
    RequestOptions options;
    HttpErrorKind kind;
  } cases[] = {
      {closed_port_url(), impatient_options(), HttpErrorKind::connection},
      {server.url("/cut"), impatient_options(), HttpErrorKind::connection},
      {server.url("/big"), small, HttpErrorKind::too_large},
      {"file:///etc/passwd", impatient_options(), HttpErrorKind::invalid_url},
      {"not a url", impatient_options(), HttpErrorKind::invalid_url},
      {"http://", impatient_options(), HttpErrorKind::invalid_url},
  };
  // A body cut off half-way counts as a connection failure, not as a short answer, and the
  // malformed or foreign URLs share one kind.
  for (const auto& c : cases) {
    EXPECT_EQ(failure_of(c.url, c.options).kind(), c.kind) << c.url;
  }
}

// The test fixes that the redirect fails and that this is no time-out; the exact kind is left
// open. An answer would be reported by failure_of().
TEST(HttpFailures, ARedirectToAnotherSchemeIsRefused) {
  FakeHttpServer server;
  server.redirect("/to-file", "file:///etc/passwd");

  const HttpError error = failure_of(server.url("/to-file"), impatient_options());

  EXPECT_NE(error.kind(), HttpErrorKind::timeout);
}

// The same 404 is first returned as an answer, then thrown once the option is set. It must be
// thrown before the head handler too, so that a caller does not begin to store an error page.
TEST(HttpFailures, AnErrorStatusFailsOnlyWhenAskedAndBeforeAnyBodyHandler) {
  FakeHttpServer server;
  FakeRoute missing;
  missing.status = 404;
  missing.body = "no such poster";
  server.serve("/poster.jpg", missing);
  RequestOptions strict = impatient_options();
  strict.fail_on_http_error = true;
  bool handler_ran = false;

  EXPECT_EQ(http_get(server.url("/poster.jpg"), impatient_options()).status, 404);
  try {
    http_get_streamed(server.url("/poster.jpg?api_key=0123456789abcdef"), strict,
                      {[&](const Response&) { handler_ran = true; },
                       [&](std::string_view) { handler_ran = true; }});
    ADD_FAILURE() << "a 404 was taken for success";
  } catch (const HttpError& error) {
    EXPECT_EQ(error.kind(), HttpErrorKind::status);
    EXPECT_EQ(error.status(), 404);
    // The message keeps the full URL for the log but shows the key's value as three asterisks.
    EXPECT_EQ(std::string(error.what()),
              "404 Client Error: Not Found for url: " + server.url("/poster.jpg?api_key=***"));
  }
  EXPECT_FALSE(handler_ran);
}

TEST(HttpFailures, FailureTextsNeverCarryTheApiKey) {
  const std::string key = "feedfacefeedfacefeedfacefeedface";
  FakeHttpServer server;
  server.drop_path("/3/find/tt1");

  // One refused connection and one time-out, as their texts may be built in different ways. Each
  // what() is copied into a string while its temporary error still exists.
  const std::string texts[] = {
      failure_of(closed_port_url() + "?api_key=" + key + "&language=fa", impatient_options())
          .what(),
      failure_of(server.url("/3/find/tt1?api_key=" + key), impatient_options()).what(),
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(text.find(key), std::string::npos) << text;
    // The mask must be present as well: a text that dropped the URL altogether would pass the
    // first check.
    EXPECT_NE(text.find("api_key=***"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace reelnest::net
