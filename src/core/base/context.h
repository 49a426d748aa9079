#pragma once

#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/base/log_file.h"

namespace reelnest::base {

// The services every operation of the core reaches: the log file, the clock and the paths of
// the application data directory. Made once at start-up and passed by reference.
struct Context {
  LogFile& log;
  const Clock& clock;
  AppPaths paths;
};

}  // namespace reelnest::base
