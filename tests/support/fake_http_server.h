#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/store/json_text.h"

namespace reelnest::test {

// How the fake server answers one route.
struct FakeRoute {
  int status = 200;
  std::string body;  // any bytes (JSON, a JPEG...)
  std::string content_type = "application/json; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;
  std::chrono::milliseconds delay{0};           // wait before answering
  bool drop = false;                            // accept the request and never answer
  bool close_mid_body = false;                  // announce the whole length, send half, then close
  std::chrono::milliseconds mid_body_pause{0};  // send half, pause, send the rest
  std::chrono::milliseconds trickle{0};         // send the body a piece per this pause
  std::size_t trickle_bytes = 1;                // the size of a trickled piece
  int answers = -1;  // how many requests it answers before it stops matching (-1: all)
};

// A request as the fake server received it.
struct ReceivedRequest {
  std::string path;
  std::map<std::string, std::string> query;    // decoded parameters
  std::map<std::string, std::string> headers;  // names as sent
  bool via_proxy = false;                      // asked for an absolute URL, as of a proxy
  std::chrono::steady_clock::time_point arrived;
  int remote_port = 0;  // the client's end of the connection it came on
};

// An HTTP server on 127.0.0.1 with a random port, for tests and benchmarks. Routes match the
// path exactly and, when they name query parameters, those parameters' values; of several
// matching routes the one naming the most parameters wins, then the latest added; a route with
// a number of answers stops matching once it has given them (a 429 twice, then the real answer).
// Unknown paths get 404. It also serves as an HTTP proxy: a request for "http://host/path" is
// answered from the route of "/path". Every request is counted and recorded. Thread-safe; stops in
// its destructor (dropped and delayed requests are let go then).
class FakeHttpServer {
 public:
  // How long an idle kept-alive connection stays open, and how many requests one may carry.
  struct KeepAlive {
    std::chrono::seconds idle{5};
    int requests = 100;
  };

  FakeHttpServer();
  explicit FakeHttpServer(KeepAlive keep_alive);
  ~FakeHttpServer();
  FakeHttpServer(const FakeHttpServer&) = delete;
  FakeHttpServer& operator=(const FakeHttpServer&) = delete;

  int port() const;
  // "http://127.0.0.1:{port}"
  std::string base_url() const;
  std::string url(const std::string& path_and_query) const { return base_url() + path_and_query; }

  void serve(const std::string& path, FakeRoute route,
             std::map<std::string, std::string> query = {});
  // Serves a file's bytes with the given content type.
  void serve_file(const std::string& path, const std::filesystem::path& file,
                  const std::string& content_type, std::map<std::string, std::string> query = {});
  // Answers `path` with a redirect to `location` (absolute or relative).
  void redirect(const std::string& path, const std::string& location, int status = 302);
  // Changes a served route's delay or drop after the fact (every route of that path).
  void delay_path(const std::string& path, std::chrono::milliseconds delay);
  void drop_path(const std::string& path);
  // A latency added before every answer.
  void set_latency(std::chrono::milliseconds latency);

  int request_count(const std::string& path) const;
  int total_requests() const;
  std::vector<ReceivedRequest> requests() const;
  // The most requests that were being answered at the same moment.
  int most_at_once() const;
  // The connections the recorded requests came on (distinct client ports).
  int connection_count() const;
  void reset_counts();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// The bytes of a file under tests/fixtures.
std::string fixture_bytes(const std::filesystem::path& relative_path);

// A JSON file under tests/fixtures, parsed.
store::Json fixture_json(const std::filesystem::path& relative_path);

}  // namespace reelnest::test
