#pragma once

#include <string>

#include "core/base/version.h"

namespace reelnest::base {

// How every request of the program goes out. Made once from the settings at start-up.
struct HttpConfig {
  // The program-wide proxy setting, for every scheme. When empty, libcurl's standard
  // environment variables (http_proxy, https_proxy, all_proxy, no_proxy) decide.
  std::string proxy;
  std::string user_agent = "Reelnest/" + std::string(VERSION);
};

}  // namespace reelnest::base
