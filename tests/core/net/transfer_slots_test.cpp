#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "core/net/http_client.h"
#include "support/fake_http_server.h"

namespace reelnest::net {
namespace {

using namespace std::chrono_literals;
using test::FakeHttpServer;
using test::FakeRoute;

FakeRoute slow_answer(std::chrono::milliseconds delay) {
  FakeRoute route;
  route.body = "done";
  route.content_type = "text/plain";
  route.delay = delay;
  return route;
}

// The options hold a shared pointer, so copies of them draw on the same slots. A null pointer
// means that requests are not capped.
RequestOptions sharing(const std::shared_ptr<TransferSlots>& slots) {
  RequestOptions options;
  options.transfer_slots = slots;
  return options;
}

// Every slot is free again: all of them can be taken, and no more.
void expect_all_given_back(TransferSlots& slots) {
  for (std::size_t i = 0; i < slots.capacity(); ++i) {
    EXPECT_TRUE(slots.try_take()) << "slot " << i << " was never given back";
  }
  // One take beyond the capacity must fail; if it succeeded, some slot had been given back twice.
  EXPECT_FALSE(slots.try_take());
  // Puts the slots back as they were, so the check can be repeated on the same object.
  for (std::size_t i = 0; i < slots.capacity(); ++i) {
    slots.give_back();
  }
}

int count_answered(const std::vector<Outcome>& outcomes) {
  int answered = 0;
  for (const Outcome& outcome : outcomes) {
    // ok() is tested first because get() throws for a failed outcome.
    answered += outcome.ok() && outcome.get().body == "done" ? 1 : 0;
  }
  return answered;
}

// Twenty requests from three threads (two batches side by side and one request after another),
// each answer taking 150 ms: the server never sees more than the slots' capacity at once.
int most_at_once_for_twenty_requests(const std::shared_ptr<TransferSlots>& slots) {
  FakeHttpServer server;
  server.serve("/image", slow_answer(150ms));
  const RequestOptions options = sharing(slots);
  const std::vector<Request> nine(9, Request{server.url("/image"), options});
  const std::vector<Request> seven(7, Request{server.url("/image"), options});

  // The two batches and the single requests can want 9 + 7 + 1 = 17 transfers at once, well above
  // a capacity of 8. The lambdas use the locals by reference, which holds because the futures are
  // waited for before the function returns.
  auto first = std::async(std::launch::async, [&] { return count_answered(http_get_all(nine)); });
  auto second = std::async(std::launch::async, [&] { return count_answered(http_get_all(seven)); });
  auto third = std::async(std::launch::async, [&] {
    int answered = 0;
    for (int i = 0; i < 4; ++i) {
      answered += http_get(server.url("/image"), options).body == "done" ? 1 : 0;
    }
    return answered;
  });

  EXPECT_EQ(first.get() + second.get() + third.get(), 20);
  EXPECT_EQ(server.total_requests(), 20);
  return server.most_at_once();
}

TEST(TransferSlots, CapRequestsAtOnceAcrossThreadsAndCalls) {
  const auto slots = std::make_shared<TransferSlots>(8);
  // Exactly 8, not merely at most: demand exceeds the slots, so fewer would mean that some stood
  // idle.
  EXPECT_EQ(most_at_once_for_twenty_requests(slots), 8);
  expect_all_given_back(*slots);

  EXPECT_GT(most_at_once_for_twenty_requests(nullptr), 8) << "without slots there is no cap";
}

TEST(TransferSlots, AQueuedRequestsTimeoutsCountFromItsStart) {
  FakeHttpServer server;
  server.serve("/image", slow_answer(150ms));
  const auto slots = std::make_shared<TransferSlots>(1);
  RequestOptions options = sharing(slots);
  options.read_timeout = 400ms;
  options.deadline = 400ms;
  // One at a time, the last of four starts about 450 ms after the call: counted from the call
  // its read time-out and deadline would have passed.
  const std::vector<Request> four(4, Request{server.url("/image"), options});

  const auto start = std::chrono::steady_clock::now();
  const std::vector<Outcome> outcomes = http_get_all(four);
  const auto took = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(count_answered(outcomes), 4);
  EXPECT_EQ(server.most_at_once(), 1);
  // With one slot the four answers of 150 ms follow each other, which takes at least 600 ms.
  EXPECT_GE(took, 600ms);
  expect_all_given_back(*slots);
}

// Four calls of six requests compete for four slots, so a call may hold some and want more. It has
// to go on with those it has; calls that waited for a full set while holding a part would block
// each other.
TEST(TransferSlots, CallsHoldingPartOfTheSlotsEachGetTheRestAsOthersEnd) {
  FakeHttpServer server;
  server.serve("/image", slow_answer(100ms));
  const auto slots = std::make_shared<TransferSlots>(4);
  const std::vector<Request> six(6, Request{server.url("/image"), sharing(slots)});

  std::vector<std::future<int>> calls;
  for (int i = 0; i < 4; ++i) {
    calls.push_back(
        std::async(std::launch::async, [&] { return count_answered(http_get_all(six)); }));
  }
  for (auto& call : calls) {
    // The work itself is 24 requests of 100 ms through four slots, about 600 ms, so 20 seconds is
    // reached only when the calls are stuck.
    ASSERT_EQ(call.wait_for(20s), std::future_status::ready) << "the calls wait on each other";
    EXPECT_EQ(call.get(), 6);
  }
  EXPECT_LE(server.most_at_once(), 4);
  expect_all_given_back(*slots);
}

TEST(TransferSlots, AStopWhileWaitingForASlotEndsTheRequestAsStopped) {
  FakeHttpServer server;
  server.serve("/image", slow_answer(0ms));
  const auto slots = std::make_shared<TransferSlots>(1);
  // The test holds the only slot itself, so none of the requests below can start.
  ASSERT_TRUE(slots->try_take());
  std::stop_source stop;
  RequestOptions options = sharing(slots);
  options.stop = stop.get_token();

  std::jthread stopper([&] {
    std::this_thread::sleep_for(150ms);
    stop.request_stop();
  });
  const auto start = std::chrono::steady_clock::now();
  // The single request is already waiting when the stop comes after 150 ms. The batch then begins
  // with the stop already requested, and has to end the same way.
  for (const bool side_by_side : {false, true}) {
    try {
      if (side_by_side) {
        http_get_all({{server.url("/image"), options}, {server.url("/image"), options}})
            .at(1)
            .get();
      } else {
        http_get(server.url("/image"), options);
      }
      ADD_FAILURE() << "a request waiting for a slot was answered";
    } catch (const HttpError& error) {
      EXPECT_EQ(error.kind(), HttpErrorKind::stopped);
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 400ms);
  EXPECT_EQ(server.total_requests(), 0);
  // The test's own slot goes back first, or the check would count it as missing.
  slots->give_back();
  expect_all_given_back(*slots);
}

// The cases are an answer, a read time-out, an error status, a cut body, a body over its limit, a
// stop and a refused URL. With a single slot, one that is not returned shows at once.
TEST(TransferSlots, EveryWayATransferEndsGivesItsSlotBack) {
  FakeHttpServer server;
  server.serve("/image", slow_answer(0ms));
  server.drop_path("/silent");
  FakeRoute missing;
  missing.status = 404;
  server.serve("/missing", missing);
  FakeRoute cut;
  cut.body = std::string(10000, 'x');
  cut.close_mid_body = true;
  server.serve("/cut", cut);
  const auto slots = std::make_shared<TransferSlots>(1);
  RequestOptions options = sharing(slots);
  options.read_timeout = 200ms;
  RequestOptions failing = options;
  failing.fail_on_http_error = true;
  RequestOptions small = options;
  // The body "done" has four bytes, so a limit of two is exceeded.
  small.max_body_bytes = 2;
  std::stop_source stopped;
  stopped.request_stop();
  RequestOptions stopping = options;
  stopping.stop = stopped.get_token();

  const std::vector<Request> requests = {
      {server.url("/image"), options},
      {server.url("/silent"), options},
      {server.url("/missing"), failing},
      {server.url("/cut"), options},
      {server.url("/image"), small},
      {server.url("/image"), stopping},
      {"ftp://reelnest.example/file", options},
  };
  for (const Request& request : requests) {
    try {
      // The result does not matter here, only that the slot is free afterwards.
      http_get(request.url, request.options);
    } catch (const HttpError&) {
    }
    expect_all_given_back(*slots);
  }
  // The same requests as one batch: the first must still be answered while the others fail around
  // it.
  const std::vector<Outcome> outcomes = http_get_all(requests);
  EXPECT_TRUE(outcomes.front().ok());
  expect_all_given_back(*slots);
}

}  // namespace
}  // namespace reelnest::net

namespace reelnest::net {
namespace {

using namespace std::chrono_literals;

// Claims of body bytes: one waits while the others' claims would take the budget past its
// bound, goes on once they are given back, and one alone passes whatever its size.
TEST(TransferSlots, ClaimsOfBodyBytesStayWithinTheBudget) {
  const auto slots = std::make_shared<TransferSlots>(8, 512);
  std::optional<ClaimedBytes> first(std::in_place, slots, std::stop_token{}, 300);
  EXPECT_EQ(slots->claimed_bytes(), 300u);
  std::promise<void> claimed;
  std::thread second([&] {
    const ClaimedBytes claim(slots, {}, 300);
    claimed.set_value();
  });
  std::future<void> done = claimed.get_future();
  EXPECT_EQ(done.wait_for(100ms), std::future_status::timeout) << "300 + 300 is past 512";
  first.reset();
  EXPECT_EQ(done.wait_for(5s), std::future_status::ready);
  second.join();
  EXPECT_EQ(slots->claimed_bytes(), 0u);

  {
    const ClaimedBytes alone(slots, {}, 2000);
    EXPECT_EQ(slots->claimed_bytes(), 2000u);
    // A stop ends a claim's wait with nothing claimed.
    std::stop_source stop;
    std::thread waiting([&] { const ClaimedBytes more(slots, stop.get_token(), 10); });
    stop.request_stop();
    waiting.join();
    EXPECT_EQ(slots->claimed_bytes(), 2000u);
  }
  EXPECT_EQ(slots->claimed_bytes(), 0u);
}

// Slots that start at 2 and grow by one for every 20 ms the answers wait, up to `most`, at most
// `per_host` to one host.
std::shared_ptr<TransferSlots> growing_slots(std::size_t most, std::size_t per_host,
                                             std::size_t body_budget = 1U << 30) {
  return std::make_shared<TransferSlots>(2, body_budget, SlotGrowth{most, per_host, 20ms});
}

TEST(TransferSlots, GrowWithTheAnswersWaitWithinTheirMostAndThePerHostBound) {
  struct Case {
    std::chrono::milliseconds latency;
    std::size_t most;
    std::size_t per_host;
    int fewest_at_once;
    int most_at_once;
  };
  // Answers at once keep the slots at 2; at 200 ms they grow (2 + 10), up to the smaller of
  // the two bounds.
  for (const Case& c : {Case{0ms, 16, 16, 1, 2}, Case{200ms, 6, 16, 5, 6}, Case{200ms, 16, 4, 3, 4},
                        Case{200ms, 32, 32, 9, 12}}) {
    SCOPED_TRACE("latency " + std::to_string(c.latency.count()) + " ms, most " +
                 std::to_string(c.most) + ", per host " + std::to_string(c.per_host));
    FakeHttpServer server;
    server.serve("/image", slow_answer(c.latency));
    const auto slots = growing_slots(c.most, c.per_host);
    const std::vector<Request> requests(30, Request{server.url("/image"), sharing(slots)});
    EXPECT_EQ(count_answered(http_get_all(requests)), 30);
    EXPECT_GE(server.most_at_once(), c.fewest_at_once);
    EXPECT_LE(server.most_at_once(), c.most_at_once);
    expect_all_given_back(*slots);
  }
}

TEST(TransferSlots, GrownSlotsStillWaitForTheBodyBudget) {
  // Two rounds of three on two threads, each claiming the whole budget: however many slots the
  // slow answers make, the second round starts only once the first has given its bytes back.
  FakeHttpServer server;
  server.serve("/image", slow_answer(200ms));
  const auto slots = growing_slots(32, 32, 3000);
  slots->note_answer_wait(400ms);
  ASSERT_GT(slots->capacity(), 6u);
  const auto round = [&] {
    const ClaimedBytes claim(slots, {}, 3000);
    return count_answered(
        http_get_all(std::vector<Request>(3, Request{server.url("/image"), sharing(slots)})));
  };
  auto first = std::async(std::launch::async, round);
  auto second = std::async(std::launch::async, round);
  EXPECT_EQ(first.get() + second.get(), 6);
  EXPECT_EQ(server.most_at_once(), 3);
  EXPECT_EQ(slots->claimed_bytes(), 0u);
}

}  // namespace
}  // namespace reelnest::net
