/*
 * Serves configurable routes over HTTP from a pool of threads and records each GET it handles. A
 * request is copied into received_, matched to a route, held back for the latency and the route's
 * delay, and then answered whole, in two halves or in small pieces. The test's thread changes
 * routes and reads the counts while handlers run, so both sides go through mutex_. Waiting
 * handlers sleep on wake_, which lets the destructor end them early.
 */
#include "support/fake_http_server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "core/store/atomic_file.h"

namespace reelnest::test {
namespace {

// A delayed, dropped or trickling request keeps its thread for as long as it lasts, so this also
// bounds how many of those can be in progress together.
constexpr std::size_t THREADS = 128;

struct RouteEntry {
  std::string path;
  // Parameters a request must carry with these values. Others in the request are ignored, so an
  // empty map fits any query.
  std::map<std::string, std::string> query;
  FakeRoute route;
};

// A proxy is asked for "http://host/path": the path is what follows the authority.
std::string path_of(const std::string& target) {
  if (target.rfind("http://", 0) != 0) {
    return target;
  }
  const std::size_t slash = target.find('/', 7);
  return slash == std::string::npos ? "/" : target.substr(slash);
}

bool query_matches(const RouteEntry& entry, const httplib::Request& request) {
  return std::all_of(entry.query.begin(), entry.query.end(), [&](const auto& parameter) {
    return request.has_param(parameter.first) &&
           request.get_param_value(parameter.first) == parameter.second;
  });
}

ReceivedRequest received(const httplib::Request& request) {
  ReceivedRequest copy;
  copy.arrived = std::chrono::steady_clock::now();
  copy.path = path_of(request.path);
  // path_of changes nothing but a proxy's absolute target, so a difference means the request came
  // to this server as a proxy.
  copy.via_proxy = copy.path != request.path;
  copy.remote_port = request.remote_port;
  for (const auto& [name, value] : request.params) {
    copy.query.emplace(name, value);
  }
  for (const auto& [name, value] : request.headers) {
    copy.headers.emplace(name, value);
  }
  return copy;
}

}  // namespace

class FakeHttpServer::Impl {
 public:
  explicit Impl(FakeHttpServer::KeepAlive keep_alive) {
    server_.set_keep_alive_max_count(static_cast<std::size_t>(keep_alive.requests));
    server_.set_keep_alive_timeout(keep_alive.idle.count());
    // A kept-alive connection holds a thread while it idles: enough of them for every
    // connection a test or benchmark keeps open, whatever the machine's core count.
    server_.new_task_queue = [this]() -> httplib::TaskQueue* {
      if (pending_pool_) {
        // release passes ownership to the library, which deletes the pool when its loop ends. This
        // runs on the loop's thread, and the destructor looks at pending_pool_ after joining that
        // thread, so the two do not collide.
        return pending_pool_.release();
      }
      return new httplib::ThreadPool(THREADS);
    };
    // An answer goes out in several writes: without this, on a kept-alive connection the
    // client's delayed acknowledgement holds each answer's last write back for 40 ms.
    server_.set_tcp_nodelay(true);
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      answer(request, response);
    });
    server_.set_socket_options([this](socket_t socket) {
      const int yes = 1;
      // Winsock takes the option as chars; POSIX as any bytes.
      ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes),
                   sizeof yes);
      // Kept so that listen can be called on it again below with a longer queue. The callback runs
      // during the bind, so the socket is known by then.
      listening_socket_ = socket;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
      throw std::runtime_error("the fake HTTP server could not bind to 127.0.0.1");
    }
    // The library listens with a queue of 5; a poster job opens 9 connections at once, and a
    // dropped connection attempt is only retried after a second.
    ::listen(listening_socket_, 128);
    // The pool is made here, before the constructor returns: the library makes it only once its
    // loop runs, after it reports running, and until then a test's first request waits unanswered
    // (long enough, with many threads to start on a loaded machine, to meet a short time-out).
    pending_pool_ = std::make_unique<httplib::ThreadPool>(THREADS);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // The socket already listens; waiting for the loop only makes the first answer prompt.
    for (int waited = 0; !server_.is_running() && waited < 5000; ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  ~Impl() {
    {
      std::lock_guard lock(mutex_);
      // Set under the lock so that a handler between checking the flag and falling asleep cannot
      // miss the wake-up.
      stopping_ = true;
    }
    wake_.notify_all();
    // The sleeping handlers have to be woken before this. The server's loop waits for its pool's
    // threads as it ends, and a dropped request would otherwise keep the join below waiting for
    // good.
    server_.stop();
    thread_.join();
    if (pending_pool_) {
      // The workers must be joined before the pool is destroyed, which the library does itself for
      // a pool it has taken up.
      pending_pool_->shutdown();  // the loop never took it up
    }
  }

  int port() const { return port_; }

  void add(RouteEntry entry) {
    std::lock_guard lock(mutex_);
    routes_.push_back(std::move(entry));
  }

  // Applies `change` to every route of the path, whatever its query. A path without routes gets a
  // new one that answers 404, so an unserved path can be delayed or dropped too. Requests that
  // have already taken their route keep their copy. A route served afterwards is a separate entry
  // and does not inherit the change.
  template <typename Change>
  void change_path(const std::string& path, Change change) {
    std::lock_guard lock(mutex_);
    bool found = false;
    for (auto& entry : routes_) {
      if (entry.path == path) {
        change(entry.route);
        found = true;
      }
    }
    if (!found) {
      FakeRoute route;
      route.status = 404;
      change(route);
      routes_.push_back({path, {}, std::move(route)});
    }
  }

  // Added to the route's own delay: a latency of 20 ms and a delay of 50 ms hold an answer back
  // for 70 ms. Requests without a matching route are not held back.
  void set_latency(std::chrono::milliseconds latency) {
    std::lock_guard lock(mutex_);
    latency_ = latency;
  }

  // Counts requests as they arrive, so those still waiting, dropped or answered with 404 are
  // included. Queries do not matter, and a proxied request counts under its bare path.
  int request_count(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(received_.begin(), received_.end(),
                                          [&](const auto& r) { return r.path == path; }));
  }

  int total_requests() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(received_.size());
  }

  std::vector<ReceivedRequest> requests() const {
    std::lock_guard lock(mutex_);
    return received_;
  }

  int most_at_once() const {
    std::lock_guard lock(mutex_);
    return most_at_once_;
  }

  int connection_count() const {
    std::lock_guard lock(mutex_);
    // Requests on one kept-alive connection come from the same client port, so ports 5001, 5001
    // and 5002 make two connections. A connection that never sent a request is not seen.
    std::set<int> ports;
    for (const auto& request : received_) {
      ports.insert(request.remote_port);
    }
    return static_cast<int>(ports.size());
  }

  void reset_counts() {
    std::lock_guard lock(mutex_);
    received_.clear();
    // at_once_ is left alone, because requests still being answered will each take one off it when
    // they finish.
    most_at_once_ = 0;
  }

 private:
  // Sleeps for `duration`, or until the server stops. False when it stops.
  bool wait_for(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    // The condition variable's wait_for returns the predicate's value, so it is true when stopping
    // and the result is turned round. A duration of zero returns at once.
    return !wake_.wait_for(lock, duration, [this] { return stopping_; });
  }

  void wait_until_stopped() {
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wake-ups, and against a stop that was signalled before
    // this wait began.
    wake_.wait(lock, [this] { return stopping_; });
  }

  // The answering route, its count of answers taken down by one.
  std::optional<FakeRoute> take_route(const httplib::Request& request) {
    // The caller must hold mutex_, since `best` points into routes_ and the count is changed in
    // place.
    RouteEntry* best = nullptr;
    for (auto& entry : routes_) {
      // A count of 0 means used up, and a negative one never runs out. Once a route served later
      // with one answer is spent, the earlier route for the path answers again.
      if (entry.path == path_of(request.path) && entry.route.answers != 0 &&
          query_matches(entry, request) &&
          (best == nullptr || entry.query.size() >= best->query.size())) {
        best = &entry;
      }
    }
    if (best == nullptr) {
      return std::nullopt;
    }
    // The most demanding query wins, and among equals the route added last. With routes for no
    // query and for page=2, a request with page=2 takes the second and one with page=1 the first.
    if (best->route.answers > 0) {
      --best->route.answers;
    }
    return best->route;
  }

  // Counts the requests being answered while it lives.
  class Answering {
   public:
    explicit Answering(Impl& server) : server_(server) {
      const std::lock_guard lock(server_.mutex_);
      // The peak is updated in the same locked step as the count, so no moment of higher load
      // slips by between them.
      server_.most_at_once_ = std::max(server_.most_at_once_, ++server_.at_once_);
    }
    ~Answering() {
      const std::lock_guard lock(server_.mutex_);
      --server_.at_once_;
    }
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;

   private:
    Impl& server_;
  };

  void answer(const httplib::Request& request, httplib::Response& response) {
    // Must be created while mutex_ is free, because its constructor and destructor both lock it.
    // It covers this function alone: a body sent in halves or pieces goes out after the return and
    // is no longer counted.
    const Answering answering(*this);
    std::optional<FakeRoute> route;
    std::chrono::milliseconds latency{0};
    {
      // Recording and choosing share one lock, so limited answers are handed out in the order of
      // received_. The lock ends with this block, before any sleeping, so that other requests can
      // go on.
      std::lock_guard lock(mutex_);
      received_.push_back(received(request));
      route = take_route(request);
      latency = latency_;
    }
    if (!route) {
      response.status = 404;
      response.set_content(R"({"success": false, "status_code": 34})", "application/json");
      return;
    }
    if (route->drop) {
      // The client gets no answer and runs into its own time-out, while this thread stays taken
      // until the server stops.
      wait_until_stopped();
      return;
    }
    if (!wait_for(latency + route->delay)) {
      return;
    }
    response.status = route->status;
    for (const auto& [name, value] : route->headers) {
      response.set_header(name, value);
    }
    // Checked before the trickle, so a route with both settings is served in two halves.
    if (route->close_mid_body || route->mid_body_pause.count() > 0) {
      serve_in_two_halves(*route, response);
      return;
    }
    if (route->trickle.count() > 0) {
      serve_trickling(*route, response);
      return;
    }
    response.set_content(route->body, route->content_type);
  }

  void serve_in_two_halves(const FakeRoute& route, httplib::Response& response) {
    // The library calls the provider after answer has returned and its route is gone. The lambda
    // therefore keeps the body alive through the shared pointer and holds its own copy of the
    // route.
    const auto body = std::make_shared<std::string>(route.body);
    const std::size_t half = body->size() / 2;
    response.set_content_provider(
        body->size(), route.content_type,
        [this, body, half, route](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          // The provider is called again with a growing offset until the announced size is out.
          // For 10 bytes, the call at 0 writes 5 and the call at 5 either breaks off or writes the
          // rest after the pause. A body of one byte has a half of 0 and goes straight to the
          // second step.
          if (offset < half) {
            sink.write(body->data(), half);
            return true;
          }
          if (route.close_mid_body) {
            // False makes the library give up the connection, so the client has half of the length
            // it was promised.
            return false;
          }
          if (!wait_for(route.mid_body_pause)) {
            return false;
          }
          sink.write(body->data() + half, body->size() - half);
          return true;
        });
  }

  void serve_trickling(const FakeRoute& route, httplib::Response& response) {
    const auto body = std::make_shared<std::string>(route.body);
    // At least one byte per call, as a piece of 0 would never move the offset on.
    const std::size_t piece = std::max<std::size_t>(route.trickle_bytes, 1);
    response.set_content_provider(body->size(), route.content_type,
                                  [this, body, piece, pause = route.trickle](
                                      std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    // The pause comes before each piece, the first included: 10
                                    // bytes in pieces of 4 go out as 4, 4 and 2 after three
                                    // pauses.
                                    if (!wait_for(pause)) {
                                      return false;
                                    }
                                    sink.write(body->data() + offset,
                                               std::min(piece, body->size() - offset));
                                    return true;
                                  });
  }

  httplib::Server server_;
  socket_t listening_socket_ = INVALID_SOCKET;
  // Holds the pool from the constructor until the loop asks for it, and is empty afterwards.
  std::unique_ptr<httplib::ThreadPool> pending_pool_;
  std::thread thread_;
  int port_ = 0;
  // Guards the members below it, and is the mutex that wake_ waits with.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::vector<RouteEntry> routes_;
  std::vector<ReceivedRequest> received_;
  std::chrono::milliseconds latency_{0};
  int at_once_ = 0;
  int most_at_once_ = 0;
};

FakeHttpServer::FakeHttpServer() : FakeHttpServer(KeepAlive{}) {}
FakeHttpServer::FakeHttpServer(KeepAlive keep_alive) : impl_(std::make_unique<Impl>(keep_alive)) {}
// Defined where Impl is complete, as unique_ptr needs that to delete it.
FakeHttpServer::~FakeHttpServer() = default;

int FakeHttpServer::port() const {
  return impl_->port();
}

std::string FakeHttpServer::base_url() const {
  return "http://127.0.0.1:" + std::to_string(port());
}

void FakeHttpServer::serve(const std::string& path, FakeRoute route,
                           std::map<std::string, std::string> query) {
  impl_->add({path, std::move(query), std::move(route)});
}

void FakeHttpServer::serve_file(const std::string& path, const std::filesystem::path& file,
                                const std::string& content_type,
                                std::map<std::string, std::string> query) {
  FakeRoute route;
  // Read once, now: later changes to the file do not reach the route.
  route.body = store::read_whole_file(file);
  route.content_type = content_type;
  serve(path, std::move(route), std::move(query));
}

void FakeHttpServer::redirect(const std::string& path, const std::string& location, int status) {
  FakeRoute route;
  route.status = status;
  route.content_type = "text/plain";
  // The location is sent exactly as given, and its target needs a route of its own if it lies on
  // this server.
  route.headers.emplace_back("Location", location);
  serve(path, std::move(route));
}

void FakeHttpServer::delay_path(const std::string& path, std::chrono::milliseconds delay) {
  impl_->change_path(path, [delay](FakeRoute& route) { route.delay = delay; });
}

void FakeHttpServer::drop_path(const std::string& path) {
  // The routes keep their other settings, but drop is looked at first, so neither status nor body
  // is sent.
  impl_->change_path(path, [](FakeRoute& route) { route.drop = true; });
}

void FakeHttpServer::set_latency(std::chrono::milliseconds latency) {
  impl_->set_latency(latency);
}

int FakeHttpServer::request_count(const std::string& path) const {
  return impl_->request_count(path);
}

int FakeHttpServer::total_requests() const {
  return impl_->total_requests();
}

std::vector<ReceivedRequest> FakeHttpServer::requests() const {
  return impl_->requests();
}

int FakeHttpServer::most_at_once() const {
  return impl_->most_at_once();
}

int FakeHttpServer::connection_count() const {
  return impl_->connection_count();
}

void FakeHttpServer::reset_counts() {
  impl_->reset_counts();
}

// The folder is fixed when the tests are compiled, so the working directory does not matter. An
// absolute argument would replace the folder altogether.
std::string fixture_bytes(const std::filesystem::path& relative_path) {
  return store::read_whole_file(std::filesystem::path(REELNEST_SUPPORT_FIXTURES_DIR) /
                                relative_path);
}

store::Json fixture_json(const std::filesystem::path& relative_path) {
  return store::parse_json(fixture_bytes(relative_path));
}

}  // namespace reelnest::test
