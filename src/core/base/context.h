#pragma once

#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/base/log_file.h"
#include "core/base/user_notices.h"

namespace reelnest::base {

// The services every operation of the core reaches: the log file, the clock, the paths of
// the application data directory and the notices for the user. Made once at start-up and passed
// by reference.
struct Context {
  LogFile& log;
  const Clock& clock;
  AppPaths paths;
  UserNotices& notices;
};

}  // namespace reelnest::base
