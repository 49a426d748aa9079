#include "core/net/http_client.h"

#include <algorithm>
#include <memory>

#include "core/net/connection_pool.h"
#include "core/net/curl_transfer.h"

namespace reelnest::net {
namespace {

// How long the driver sleeps at most between looks at the read time-outs.
constexpr std::chrono::milliseconds LONGEST_POLL{100};
// How often a call that runs transfers looks for a free slot for those still waiting.
constexpr std::chrono::milliseconds SLOT_POLL{10};

// The pool every transfer names, or null (then the call's connections end with it).
CurlConnectionPool* common_pool(const std::vector<CurlTransfer*>& transfers) {
  CurlConnectionPool* pool = transfers.empty() ? nullptr : pool_of(transfers.front()->options());
  for (const CurlTransfer* transfer : transfers) {
    if (pool_of(transfer->options()) != pool) {
      return nullptr;
    }
  }
  return pool;
}

// The multi handle of one call: the pool's, given back with its connections when the call ends,
// or one of its own.
class CallMulti {
 public:
  explicit CallMulti(CurlConnectionPool* pool) : pool_(pool) {
    ensure_curl_initialised();
    multi_ = pool_ != nullptr ? pool_->borrow() : CurlMulti(curl_multi_init());
    if (!multi_) {
      throw HttpError(HttpErrorKind::connection, "libcurl could not make a multi handle");
    }
  }
  ~CallMulti() {
    if (pool_ != nullptr) {
      pool_->give_back(std::move(multi_));
    }
  }
  CallMulti(const CallMulti&) = delete;
  CallMulti& operator=(const CallMulti&) = delete;

  CURLM* get() const { return multi_.get(); }

 private:
  CurlConnectionPool* pool_;
  CurlMulti multi_;
};

void collect_finished(CURLM* multi, const std::vector<CurlTransfer*>& transfers) {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) {
      continue;
    }
    const auto transfer =
        std::find_if(transfers.begin(), transfers.end(),
                     [&](const CurlTransfer* t) { return t->handle() == message->easy_handle; });
    const CURLcode code = message->data.result;
    curl_multi_remove_handle(multi, message->easy_handle);
    if (transfer != transfers.end()) {
      (*transfer)->finish(code);
    }
  }
}

// Ends transfers whose wait for data has lasted too long, or whose caller asked them to stop;
// returns how long the next poll may sleep.
std::chrono::milliseconds enforce_read_timeouts(CURLM* multi,
                                                const std::vector<CurlTransfer*>& transfers) {
  const auto now = std::chrono::steady_clock::now();
  std::chrono::milliseconds sleep = LONGEST_POLL;
  for (CurlTransfer* transfer : transfers) {
    if (transfer->finished() || !transfer->started()) {
      continue;
    }
    if (transfer->stop_requested()) {
      curl_multi_remove_handle(multi, transfer->handle());
      transfer->finish_stopped();
      continue;
    }
    transfer->note_time(now);
    const auto left = transfer->time_left_to_read(now);
    if (left.count() < 0) {
      curl_multi_remove_handle(multi, transfer->handle());
      transfer->finish_with_read_timeout();
    } else {
      sleep = std::min(sleep, left + std::chrono::milliseconds(1));
    }
  }
  return sleep;
}

bool any_running(const std::vector<CurlTransfer*>& transfers) {
  return std::any_of(transfers.begin(), transfers.end(),
                     [](const CurlTransfer* t) { return !t->finished(); });
}

bool any_started(const std::vector<CurlTransfer*>& transfers) {
  return std::any_of(transfers.begin(), transfers.end(),
                     [](const CurlTransfer* t) { return !t->finished() && t->started(); });
}

void start(CURLM* multi, CurlTransfer& transfer) {
  transfer.start(std::chrono::steady_clock::now());
  curl_multi_add_handle(multi, transfer.handle());
}

// Starts, in their order, the waiting transfers that can have a slot now, and ends those whose
// caller asked them to stop while they waited. Returns the first one still waiting, if any.
CurlTransfer* start_waiting_transfers(CURLM* multi, const std::vector<CurlTransfer*>& transfers) {
  CurlTransfer* first_waiting = nullptr;
  for (CurlTransfer* transfer : transfers) {
    if (transfer->finished() || transfer->started()) {
      continue;
    }
    if (transfer->stop_requested()) {
      transfer->finish_stopped();
    } else if (transfer->take_slot_now()) {
      start(multi, *transfer);
    } else if (first_waiting == nullptr) {
      first_waiting = transfer;
    }
  }
  return first_waiting;
}

// Drives the transfers side by side on this thread until each has finished or failed. Slots are
// only ever taken without blocking while this call holds others, so two calls that each hold
// part of the slots and want more both go on: their running transfers end and give theirs back.
void drive_transfers(CURLM* multi, const std::vector<CurlTransfer*>& transfers) {
  while (any_running(transfers)) {
    CurlTransfer* waiting = start_waiting_transfers(multi, transfers);
    if (!any_started(transfers)) {
      // Holding nothing, this call may wait for a slot (woken as soon as one is given back).
      if (waiting != nullptr && waiting->wait_for_slot(SLOT_POLL)) {
        start(multi, *waiting);
      }
      continue;
    }
    int running = 0;
    const CURLMcode code = curl_multi_perform(multi, &running);
    collect_finished(multi, transfers);
    if (code != CURLM_OK) {
      for (CurlTransfer* transfer : transfers) {
        if (!transfer->finished()) {
          curl_multi_remove_handle(multi, transfer->handle());
          transfer->finish(CURLE_FAILED_INIT);
        }
      }
      return;
    }
    auto sleep = enforce_read_timeouts(multi, transfers);
    if (waiting != nullptr) {
      sleep = std::min(sleep, SLOT_POLL);
    }
    if (any_started(transfers)) {
      curl_multi_poll(multi, nullptr, 0, static_cast<int>(sleep.count()), nullptr);
    }
  }
}

void run_transfers(const std::vector<CurlTransfer*>& transfers) {
  const CallMulti multi(common_pool(transfers));
  drive_transfers(multi.get(), transfers);
  // A multi handle going back to the pool holds none of this call's easy handles, which end
  // with it (removing one that is not there does nothing).
  for (CurlTransfer* transfer : transfers) {
    if (transfer->started()) {
      curl_multi_remove_handle(multi.get(), transfer->handle());
    }
  }
}

}  // namespace

RequestOptions request_options(const base::HttpConfig& http, std::chrono::milliseconds timeout) {
  RequestOptions options;
  options.connect_timeout = timeout;
  options.read_timeout = timeout;
  options.proxy = http.proxy;
  options.user_agent = http.user_agent;
  options.connections = http.connections;
  return options;
}

Response http_get(std::string_view url, const RequestOptions& options) {
  CurlTransfer transfer(std::string(url), options, nullptr);
  run_transfers({&transfer});
  return transfer.take_response();
}

Response http_post(std::string_view url, PostBody body, const RequestOptions& options) {
  RequestOptions post_options = options;
  post_options.post = std::move(body);
  CurlTransfer transfer(std::string(url), post_options, nullptr);
  run_transfers({&transfer});
  return transfer.take_response();
}

Response http_get_streamed(std::string_view url, const RequestOptions& options,
                           const StreamHandlers& handlers) {
  CurlTransfer transfer(std::string(url), options, &handlers);
  run_transfers({&transfer});
  return transfer.take_response();
}

std::vector<Outcome> http_get_all(const std::vector<Request>& requests) {
  std::vector<std::unique_ptr<CurlTransfer>> transfers;
  std::vector<CurlTransfer*> driven;
  for (const Request& request : requests) {
    transfers.push_back(std::make_unique<CurlTransfer>(request.url, request.options, nullptr));
    driven.push_back(transfers.back().get());
  }
  run_transfers(driven);
  std::vector<Outcome> outcomes;
  for (const auto& transfer : transfers) {
    if (transfer->error()) {
      outcomes.emplace_back(*transfer->error());
    } else {
      outcomes.emplace_back(transfer->take_response());
    }
  }
  return outcomes;
}

}  // namespace reelnest::net
