#pragma once

#include <chrono>
#include <compare>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/http_config.h"
#include "core/net/http_headers.h"
#include "core/net/transfer_slots.h"

// The program's HTTP client (libcurl). Every fetch is a GET, unless a body is given (a POST):
//
//   net::RequestOptions options = net::request_options(ctx.http, ctx.waits.tmdb_timeout);
//   net::Response answer = net::http_get(url, options);   // body held in memory
//
// `read_timeout` bounds every wait for data (the answer's head, and each pause between body
// bytes); `deadline`, when set, bounds the whole transfer, so a body that trickles in cannot
// hold the caller for ever; `low_speed` ends a long streamed transfer that has stalled. Both
// fail like a time-out. Redirects are followed (at most 30, each shown to `redirect_check`
// before it is followed), HTTPS certificates are verified and a gzip or deflate content coding
// is undone before the body reaches the caller, unless `decode_content` is off. A status of 400
// or above is an ordinary answer unless `fail_on_http_error` is set. Failures are thrown as
// HttpError, whose kind tells time-outs, connection-level failures (refused, name resolution,
// TLS, reset, closed mid-body, proxy) and error statuses apart; its text never carries the
// value of an "api_key" query parameter. For large bodies use http_get_streamed: `on_head` sees
// the final status and headers before the first byte, `on_chunk` receives the decoded body in
// chunks of exactly `chunk_size` bytes (the last one shorter); an exception thrown by either
// handler stops the transfer and reaches the caller unchanged. http_get_all runs several
// requests side by side on the calling thread and hands back each one's answer or failure.
// Handlers always run on the calling thread. Requests that name a connection pool (the
// program's, which request_options copies from the context) reuse its open connections.
namespace reelnest::net {

// Proxies given by a caller for one request, chosen by the scheme of the requested URL.
// Proxy URLs are as libcurl takes them: http://, https://, socks5://, socks5h://.
struct Proxies {
  std::string http;   // for http:// URLs
  std::string https;  // for https:// URLs
  auto operator<=>(const Proxies&) const = default;
  bool empty() const { return http.empty() && https.empty(); }
};

// A transfer that receives fewer than `bytes_per_second` for `duration` gives up.
struct LowSpeedLimit {
  long bytes_per_second = 1024;
  std::chrono::seconds duration{60};
};

// How long an API answer (TMDB, the translation) may take in all. Images and streamed downloads
// take theirs from base::Waits.
inline constexpr std::chrono::milliseconds API_DEADLINE{30000};

// A POST's body, sent as it stands with its content type.
struct PostBody {
  std::string content_type;
  std::string bytes;
};

struct RequestOptions {
  std::chrono::milliseconds connect_timeout{15000};
  std::chrono::milliseconds read_timeout{15000};
  // The whole request, from connecting to the last body byte.
  std::optional<std::chrono::milliseconds> deadline;
  std::optional<LowSpeedLimit> low_speed;
  // The caller's proxies. For a scheme they name, they win over `proxy`.
  std::optional<Proxies> proxies;
  // The program-wide proxy setting, for every scheme. When neither applies, libcurl's standard
  // environment variables (http_proxy, https_proxy, all_proxy, no_proxy) decide.
  std::string proxy;
  std::string user_agent = base::HttpConfig{}.user_agent;
  // Extra request headers as "Name: value" pairs.
  std::vector<std::pair<std::string, std::string>> headers;
  // Throw HttpError(kind status) for a final status of 400 or above, before any body handler.
  bool fail_on_http_error = false;
  // http_get only: a longer decoded body fails as HttpError(kind too_large).
  std::size_t max_body_bytes = 32 * 1024 * 1024;
  // http_get_streamed only: the size of the chunks handed to on_chunk.
  std::size_t chunk_size = 65536;
  // A stop asked for here ends the transfer within a tenth of a second as HttpError(stopped).
  std::stop_token stop{};
  // Off: the request asks for the identity coding and the body reaches the caller byte for byte
  // as sent, whatever coding the server applied anyway (a file saved as the server has it).
  bool decode_content = true;
  // Called with the absolute address of every redirect before it is followed; what it throws
  // ends the transfer before any request goes there and reaches the caller unchanged.
  std::function<void(std::string_view location)> redirect_check;
  // Set by http_post: the request becomes a POST of this body.
  std::optional<PostBody> post;
  // When set, the transfer starts only once it holds one of these slots (see TransferSlots);
  // its time-outs count from then. (Not named `slots`: Qt takes that word for a keyword.)
  std::shared_ptr<TransferSlots> transfer_slots;
  // When set (one made by make_connection_pool), the transfer reuses the pool's open
  // connections, DNS answers and TLS sessions and leaves its connection there for the next.
  std::shared_ptr<base::ConnectionPool> connections;
};

// A pool for base::HttpConfig::connections, shared by every thread that names it.
std::shared_ptr<base::ConnectionPool> make_connection_pool();

// Options with the program's proxy, user agent and connection pool, and `timeout` for
// connecting and for each wait for data.
RequestOptions request_options(const base::HttpConfig& http, std::chrono::milliseconds timeout);

struct Response {
  long status = 0;
  std::string reason;   // the status line's reason phrase ("Not Found"); may be empty
  HttpHeaders headers;  // of the final answer, after redirects
  std::string url;      // the URL finally answered, after redirects
  std::string body;     // decoded; empty for streamed requests
};

enum class HttpErrorKind {
  timeout,      // connecting, a wait for data or the whole request took longer than allowed,
                // or the data came slower than the low-speed limit
  connection,   // refused, name resolution, TLS, proxy, reset, closed mid-body
  status,       // a final status of 400 or above, when the caller asked for it
  invalid_url,  // not an http:// or https:// URL
  too_large,    // the body is longer than max_body_bytes
  stopped,      // the caller's stop token asked for the end
};

class HttpError : public std::runtime_error {
 public:
  HttpError(HttpErrorKind kind, const std::string& message, long status = 0);
  HttpErrorKind kind() const { return kind_; }
  // The answer's status for kind status (and for failures after an answer began), else 0.
  long status() const { return status_; }

 private:
  HttpErrorKind kind_;
  long status_;
};

// The failure a final status of 400 or above is (kind status), as `fail_on_http_error` makes it.
HttpError status_error(const Response& answer);

// Buffers the whole (decoded) body. Throws HttpError.
Response http_get(std::string_view url, const RequestOptions& options = {});

// POSTs `body` and buffers the answer like http_get. The read time-out counts the upload as
// activity, so a large body on a slow line is not cut off. Throws HttpError.
Response http_post(std::string_view url, PostBody body, const RequestOptions& options = {});

struct StreamHandlers {
  // Called once with the final status, reason, headers and URL (body empty), before any chunk.
  std::function<void(const Response& head)> on_head;
  std::function<void(std::string_view chunk)> on_chunk;
};

// Streams the decoded body to the handlers; returns the head (body empty). Throws HttpError, or
// whatever a handler threw.
Response http_get_streamed(std::string_view url, const RequestOptions& options,
                           const StreamHandlers& handlers);

struct Request {
  std::string url;
  RequestOptions options;
};

// The outcome of one request of http_get_all: its answer or its failure.
class Outcome {
 public:
  explicit Outcome(Response response) : response_(std::move(response)) {}
  explicit Outcome(HttpError error) : error_(std::move(error)) {}
  bool ok() const { return response_.has_value(); }
  // The answer, or throws the request's HttpError.
  const Response& get() const;
  const std::optional<HttpError>& error() const { return error_; }

 private:
  std::optional<Response> response_;
  std::optional<HttpError> error_;
};

// Runs the requests side by side (buffered, like http_get) and returns their outcomes in the
// order of `requests`, once every one has finished.
std::vector<Outcome> http_get_all(const std::vector<Request>& requests);

}  // namespace reelnest::net
