#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/settings.h"
#include "core/metadata/tmdb_gate.h"
#include "core/net/http_client.h"
#include "core/store/json_text.h"

namespace reelnest::metadata {

struct TmdbLimits {
  std::chrono::milliseconds timeout{15000};               // connecting and each wait for data
  std::chrono::milliseconds deadline{net::API_DEADLINE};  // one request in all
  // A throttled request (HTTP 429) is tried this often in all, waiting as its Retry-After
  // asks, but never longer than the longest wait.
  int tries_when_throttled = 3;
  std::chrono::milliseconds longest_throttle_wait{10000};
  std::chrono::milliseconds throttle_wait_without_retry_after{1000};
  std::size_t max_body_bytes = 16 * 1024 * 1024;
  // The program's shared gate. Without one requests start at once and a throttled request waits
  // on its own.
  TmdbGate* gate = nullptr;
};

// "{api base}{path}?api_key={key}{query_after_key}"; `path` must already be encoded.
std::string tmdb_url(const base::Settings& settings, std::string_view path,
                     std::string_view query_after_key);

net::RequestOptions tmdb_request_options(const base::HttpConfig& http,
                                         const std::optional<net::Proxies>& proxies,
                                         const TmdbLimits& limits);

// How long to wait before asking again after a 429 answer with these headers.
std::chrono::milliseconds throttle_wait(const net::HttpHeaders& headers, const TmdbLimits& limits);

// Fetches the URLs side by side, each once the gate lets it start, and gives their outcomes in
// order. A throttled answer pauses the gate. A request still throttled after its last try fails
// as HttpError(kind status, status 429). A request that met a server error, a time-out or a
// dropped connection is sent once more (a GET asks for nothing to change), as a new request with
// its own time-outs and deadline; the outcome is that of its last try.
std::vector<net::Outcome> tmdb_get_all(const std::vector<std::string>& urls,
                                       const net::RequestOptions& options,
                                       const TmdbLimits& limits);

// TMDB refused the API key (401, or its status_code 7): no request of this key will succeed.
class ApiKeyRejectedError : public std::runtime_error {
 public:
  ApiKeyRejectedError();
};

// The body of a 200 answer as JSON. Any other status is no record: a refused key throws
// ApiKeyRejectedError, every other status HttpError(kind status) like a network failure.
// Throws std::runtime_error (naming the URL without its key) when the body is not JSON.
store::Json decode_tmdb_json(const net::Response& response);

}  // namespace reelnest::metadata
