#pragma once

#include <memory>
#include <string>

#include "core/base/version.h"

namespace reelnest::base {

// Lets the requests that name it reuse connections, TLS sessions and DNS answers. The HTTP
// client makes the only kind (net::make_connection_pool); here it is only carried.
class ConnectionPool {
 public:
  ConnectionPool() = default;
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;
  virtual ~ConnectionPool() = default;
};

// How every request of the program goes out. Made once from the settings at start-up.
struct HttpConfig {
  // The program-wide proxy setting, for every scheme. When empty, libcurl's standard
  // environment variables (http_proxy, https_proxy, all_proxy, no_proxy) decide.
  std::string proxy;
  std::string user_agent = "Reelnest/" + std::string(VERSION);
  // The program's pool, shared by every copy of the context and every thread; null (as in
  // most tests) connects anew for every request.
  std::shared_ptr<ConnectionPool> connections;
};

}  // namespace reelnest::base
