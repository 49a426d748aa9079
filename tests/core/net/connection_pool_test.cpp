/*
 * Checks when HTTP requests share a kept-alive connection and when they must open another, by
 * counting the connections that local servers accept. Requests get their pool through their
 * options, so each test makes one pool, passes it to every request and then compares requests with
 * connections. The cases cover parallel use, different request kinds, proxies and connections
 * ended by the server. A small raw-socket server stands in for the one case that needs a
 * connection to die just as it is reused.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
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

FakeRoute text(const std::string& body) {
  FakeRoute route;
  route.body = body;
  route.content_type = "text/plain";
  return route;
}

// A null pool is allowed and gives requests that do not share connections.
RequestOptions through(const std::shared_ptr<base::ConnectionPool>& pool) {
  base::HttpConfig http;
  http.connections = pool;
  return request_options(http, 2000ms);
}

// Three threads, each running three rounds of four requests side by side, then six requests
// one after another on this thread. Returns the connections the server saw.
int connections_for_a_run(bool pooled) {
  FakeHttpServer server;
  server.serve("/round", text("round"));
  const RequestOptions options = through(pooled ? make_connection_pool() : nullptr);
  // All four requests are copies with the same options, so they and every thread draw on one pool.
  const std::vector<Request> four(4, Request{server.url("/round"), options});
  std::vector<std::future<int>> threads;
  for (int t = 0; t < 3; ++t) {
    // The launch policy forces real threads; a deferred task would run only at get() and the
    // rounds would not overlap. The inner counter hides the outer one, so the threads share no
    // count, and the captured locals outlive them because get() is called on each below.
    threads.push_back(std::async(std::launch::async, [&] {
      int answered = 0;
      for (int round = 0; round < 3; ++round) {
        for (const Outcome& outcome : http_get_all(four)) {
          answered += outcome.ok() && outcome.get().body == "round" ? 1 : 0;
        }
      }
      return answered;
    }));
  }
  int answered = 0;
  for (auto& thread : threads) {
    answered += thread.get();
  }
  for (int i = 0; i < 6; ++i) {
    answered += http_get(server.url("/round"), options).body == "round" ? 1 : 0;
  }
  // 3 threads x 3 rounds x 4 requests make 36, and the 6 sequential ones bring it to 42.
  EXPECT_EQ(answered, 42);
  EXPECT_EQ(server.total_requests(), 42);
  return server.connection_count();
}

TEST(ConnectionPool, RequestsOfARunReuseItsConnections) {
  // The bound is 3 threads x 4 requests side by side. Timing may let fewer connections do, so this
  // is an upper limit and not an exact count.
  EXPECT_LE(connections_for_a_run(true), 12)
      << "no more connections than requests ever ran at once";
  EXPECT_EQ(connections_for_a_run(false), 42) << "without a pool each request connects anew";
}

TEST(ConnectionPool, TheContextsPoolReachesEveryRequestMadeFromIt) {
  FakeHttpServer server;
  server.serve("/a", text("a"));
  base::HttpConfig http;
  http.connections = make_connection_pool();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(http_get(server.url("/a"), request_options(http, 2000ms)).body, "a");
    // The 404 is expected, and its connection must still go back to the pool, or the count of one
    // below would not hold.
    EXPECT_EQ(
        http_post(server.url("/a"), {"text/plain", "x"}, request_options(http, 2000ms)).status,
        404);
    http_get_streamed(server.url("/a"), request_options(http, 2000ms), {});
  }
  // Two GETs in each of three rounds, one plain and one streamed.
  EXPECT_EQ(server.total_requests(), 6) << "the fake server records GETs only";
  EXPECT_EQ(server.connection_count(), 1);
}

TEST(ConnectionPool, ARequestThroughAProxyNeverTakesADirectConnection) {
  FakeHttpServer target;
  target.serve("/page", text("direct"));
  FakeHttpServer proxy;
  proxy.serve("/page", text("proxied"));
  const auto pool = make_connection_pool();
  // Both kinds of request use the same pool and the same target URL, so only the proxy setting can
  // tell their connections apart. Alternating them gives each kind a chance to pick up the other's
  // idle connection.
  RequestOptions via_proxy = through(pool);
  via_proxy.proxy = proxy.base_url();

  EXPECT_EQ(http_get(target.url("/page"), through(pool)).body, "direct");
  EXPECT_EQ(http_get(target.url("/page"), via_proxy).body, "proxied");
  EXPECT_EQ(http_get(target.url("/page"), through(pool)).body, "direct");
  EXPECT_EQ(http_get(target.url("/page"), via_proxy).body, "proxied");

  EXPECT_EQ(target.total_requests(), 2);
  EXPECT_EQ(target.connection_count(), 1);
  // Stops the test here on a wrong count, since front() on an empty list would be undefined.
  ASSERT_EQ(proxy.total_requests(), 2);
  EXPECT_TRUE(proxy.requests().front().via_proxy);
  EXPECT_EQ(proxy.connection_count(), 1);
}

TEST(ConnectionPool, ConnectionsTheServerEndsAreOpenedAnew) {
  // Closed after two requests each, or after a second of idling.
  FakeHttpServer server(FakeHttpServer::KeepAlive{1s, 2});
  server.serve("/a", text("a"));
  const RequestOptions options = through(make_connection_pool());
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(http_get(server.url("/a"), options).body, "a");
  }
  // Six requests at two per connection need three connections.
  EXPECT_EQ(server.connection_count(), 3);
  // Longer than the one second of idling the server allows, so the next request finds no live
  // connection and opens the fourth.
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(http_get(server.url("/a"), options).body, "a");
  EXPECT_EQ(server.connection_count(), 4);
}

// Answers the first request of each connection, keeping it open, and closes the connection
// without a word when a second one comes on it: a server that ended an idle connection just
// as the client sent on it.
class ForgetfulServer {
 public:
  // The port is left at zero so the system picks a free one, which getsockname then reads back for
  // url(). Listening starts before the thread does, so a client may connect as soon as the
  // constructor returns.
  ForgetfulServer() {
    listening_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* any = reinterpret_cast<sockaddr*>(&address);
    if (::bind(listening_, any, length) != 0 || ::listen(listening_, 16) != 0 ||
        ::getsockname(listening_, any, &length) != 0) {
      throw std::runtime_error("the forgetful server could not listen");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  // Shutting the socket down makes the blocked accept fail, which ends the thread; the descriptor
  // is closed only after the join, so the thread never uses a closed one. The client must have
  // closed its connections by then, or the thread stays in recv and the join waits.
  ~ForgetfulServer() {
    ::shutdown(listening_, SHUT_RDWR);
    thread_.join();
    ::close(listening_);
  }
  ForgetfulServer(const ForgetfulServer&) = delete;
  ForgetfulServer& operator=(const ForgetfulServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int connections() const { return connections_; }

 private:
  // Reads up to the blank line that ends the headers, which is enough for requests without a body.
  // Returns false if the peer closes or the read fails first.
  static bool read_request(int connection) {
    std::string received;
    char buffer[4096];
    while (received.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) {
        return false;
      }
      received.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }

  // Handles one connection at a time: a new one is accepted only after the last was closed.
  void serve() {
    for (;;) {
      const int connection = ::accept(listening_, nullptr, nullptr);
      if (connection < 0) {
        return;
      }
      ++connections_;
      if (read_request(connection)) {
        // The length tells the client where the answer ends, so under HTTP/1.1 it can keep the
        // connection for another request.
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
        ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
        // Waits for a second request, or for the client to close, and then falls through to the
        // close without answering.
        read_request(connection);
      }
      ::close(connection);
    }
  }

  int listening_ = -1;
  int port_ = 0;
  // Counted on the server's thread and read from the test's.
  std::atomic<int> connections_{0};
  std::thread thread_;
};

TEST(ConnectionPool, ARequestOnAConnectionThatDiedIsSentAgainOnANewOne) {
  ForgetfulServer server;
  const RequestOptions options = through(make_connection_pool());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(http_get(server.url(), options).body, "ok") << "request " << i;
  }
  // The first request opens connection one. The second is sent on it, meets the close and is
  // repeated on connection two, and the third ends up on connection three the same way, all
  // without the caller seeing an error.
  EXPECT_EQ(server.connections(), 3);
}

}  // namespace
}  // namespace reelnest::net
