#pragma once

#include <curl/curl.h>

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "core/base/http_config.h"
#include "core/net/curl_handles.h"
#include "core/net/http_client.h"

namespace reelnest::net {

struct CurlShareCleanup {
  void operator()(CURLSH* handle) const { curl_share_cleanup(handle); }
};
using CurlShare = std::unique_ptr<CURLSH, CurlShareCleanup>;

// Connections kept open between requests, with the DNS answers and TLS sessions learnt, for the
// requests that name the pool, from any thread. libcurl cannot share one connection cache
// between threads safely, so the connections live in multi handles: a call that runs transfers
// borrows one (the one given back last, whose connections are the warmest) and gives it back
// when they have ended, so a connection is only ever used by one thread at a time. DNS answers
// and TLS sessions are shared by all of them, under locks.
class CurlConnectionPool final : public base::ConnectionPool {
 public:
  CurlConnectionPool();
  ~CurlConnectionPool() override;

  // An idle multi handle with its connections, or a new one.
  CurlMulti borrow();
  // Takes back a multi handle whose transfers have all been removed.
  void give_back(CurlMulti multi);
  // For CURLOPT_SHARE on every easy handle run on a borrowed multi handle.
  CURLSH* share() const { return share_.get(); }

 private:
  static void lock(CURL* handle, curl_lock_data data, curl_lock_access access, void* self);
  static void unlock(CURL* handle, curl_lock_data data, void* self);

  std::array<std::mutex, CURL_LOCK_DATA_LAST> data_locks_;
  CurlShare share_;
  std::mutex idle_mutex_;
  // Destroyed before the share, whose TLS sessions their connections may use.
  std::vector<CurlMulti> idle_;
};

// The pool named by `options`, if it is one of these.
CurlConnectionPool* pool_of(const RequestOptions& options);

}  // namespace reelnest::net
