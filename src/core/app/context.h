#pragma once

#include "app/app_paths.h"
#include "app/clock.h"
#include "app/log_file.h"

namespace reelnest::app {

// The services every operation of the core reaches: the log file, the clock and the paths of
// the application data directory. Made once at start-up and passed by reference.
struct Context {
  LogFile& log;
  const Clock& clock;
  AppPaths paths;
};

}  // namespace reelnest::app
