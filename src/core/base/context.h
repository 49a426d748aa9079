#pragma once

#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/base/http_config.h"
#include "core/base/log_file.h"
#include "core/base/waits.h"

namespace reelnest::base {

// The services every operation of the core reaches: the log file, the clock, the paths of the
// application data directory, how requests go out and how long the program waits. Made once at
// start-up and passed by reference.
struct Context {
  LogFile& log;
  const Clock& clock;
  AppPaths paths;
  HttpConfig http{};
  Waits waits{};
};

}  // namespace reelnest::base
