#include "core/metadata/tmdb_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <thread>
#include <vector>

#include "core/metadata/tmdb_requests.h"
#include "support/fake_http_server.h"
#include "support/fake_tmdb.h"

namespace reelnest::metadata {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::vector<Clock::time_point> arrivals(const test::FakeHttpServer& server) {
  std::vector<Clock::time_point> times;
  for (const test::ReceivedRequest& request : server.requests()) {
    times.push_back(request.arrived);
  }
  std::sort(times.begin(), times.end());
  return times;
}

// The most requests that arrived within any one second.
std::size_t busiest_second(const std::vector<Clock::time_point>& sorted) {
  std::size_t most = 0;
  std::size_t first = 0;
  for (std::size_t last = 0; last < sorted.size(); ++last) {
    while (sorted[last] - sorted[first] >= 1s) {
      ++first;
    }
    most = std::max(most, last - first + 1);
  }
  return most;
}

TEST(TmdbGate, HoldsTheRateForRequestsOfManyTitlesFromSeveralThreads) {
  test::FakeHttpServer server;
  test::FakeRoute fine;
  fine.body = "{}";
  for (const char* path : {"/3/find/tt1", "/3/movie/1", "/3/movie/1/videos"}) {
    server.serve(path, fine);
  }
  constexpr double rate = 40;
  TmdbGate gate(rate);
  TmdbLimits limits;
  limits.gate = &gate;
  // A title's lookup asks once, four side by side, then once more: six requests.
  const auto look_up_titles = [&](int titles) {
    for (int t = 0; t < titles; ++t) {
      tmdb_get_all({server.url("/3/find/tt1")}, {}, limits);
      tmdb_get_all(std::vector<std::string>(4, server.url("/3/movie/1")), {}, limits);
      tmdb_get_all({server.url("/3/movie/1/videos")}, {}, limits);
    }
  };
  const Clock::time_point start = Clock::now();
  std::vector<std::thread> lookups;
  for (int i = 0; i < 4; ++i) {
    lookups.emplace_back(look_up_titles, 9);
  }
  for (std::thread& lookup : lookups) {
    lookup.join();
  }
  const std::chrono::duration<double> took = Clock::now() - start;

  const auto times = arrivals(server);
  ASSERT_EQ(times.size(), 4u * 9u * 6u);
  // At most a second's worth plus the bucket's fill (a fifth of a second's worth). The server
  // sees a request a little after the gate let it start, later still on a loaded machine: the
  // starts of up to 1.1 seconds may arrive within one, and two requests more for loopback timing.
  EXPECT_LE(busiest_second(times), static_cast<std::size_t>(rate * 1.1 + rate / 5 + 2));
  EXPECT_GE(took.count(), (static_cast<double>(times.size()) - rate / 5) / rate - 0.1);
}

TEST(TmdbGate, AThrottledAnswerPausesTheRequestsOfOtherLookups) {
  test::FakeHttpServer server;
  test::FakeRoute throttled;
  throttled.status = 429;
  throttled.body = test::fixture_bytes("tmdb/throttled.json");
  throttled.headers.emplace_back("Retry-After", "1");
  throttled.answers = 1;
  test::FakeRoute fine;
  fine.body = "{}";
  server.serve("/3/movie/1", fine);
  server.serve("/3/movie/1", throttled);
  server.serve("/3/movie/2", fine);
  TmdbGate gate;
  TmdbLimits limits;
  limits.gate = &gate;

  std::thread throttled_lookup(
      [&] { EXPECT_TRUE(tmdb_get_all({server.url("/3/movie/1")}, {}, limits).at(0).ok()); });
  while (server.request_count("/3/movie/1") == 0) {
    std::this_thread::sleep_for(5ms);
  }
  std::this_thread::sleep_for(200ms);  // the 429 reaches its lookup
  const auto other = tmdb_get_all({server.url("/3/movie/2")}, {}, limits);
  throttled_lookup.join();

  EXPECT_TRUE(other.at(0).ok());
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].path, "/3/movie/1");
  const auto other_waited = std::find_if(requests.begin(), requests.end(),
                                         [](const auto& r) { return r.path == "/3/movie/2"; })
                                ->arrived -
                            requests[0].arrived;
  EXPECT_GE(other_waited, 950ms);
}

TEST(TmdbGate, ARateOutsideOneToFiftyKeepsTheDefaultAndRequestsStillFlow) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  for (const double rate : {0.0, -3.0, 1e-300, 1e-9, 0.99, 50.01, 1e300, INF, -INF,
                            std::numeric_limits<double>::quiet_NaN()}) {
    TmdbGate gate(rate);
    EXPECT_EQ(gate.rate(), TmdbGate::DEFAULT_REQUESTS_PER_SECOND) << rate;
    gate.set_rate(10);
    gate.set_rate(rate);
    EXPECT_EQ(gate.rate(), TmdbGate::DEFAULT_REQUESTS_PER_SECOND) << rate;
    // More than the bucket holds: at a rate near zero the wait for the next would last years.
    const Clock::time_point start = Clock::now();
    gate.acquire(4);
    EXPECT_LT(Clock::now() - start, 1s) << rate;
  }
  for (const double rate :
       {TmdbGate::MIN_REQUESTS_PER_SECOND, 2.5, TmdbGate::MAX_REQUESTS_PER_SECOND}) {
    EXPECT_EQ(TmdbGate(rate).rate(), rate);
  }
}

TEST(TmdbGate, APauseBelowZeroIsNone) {
  // Added to the clock unbounded, the smallest length would overflow its arithmetic.
  TmdbGate gate;
  gate.pause_for(std::chrono::milliseconds::min());
  const Clock::time_point start = Clock::now();
  gate.acquire();
  EXPECT_LT(Clock::now() - start, 1s);
}

}  // namespace
}  // namespace reelnest::metadata
