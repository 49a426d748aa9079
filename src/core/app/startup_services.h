#pragma once

#include <memory>

#include "app/app_paths.h"
#include "app/app_state.h"
#include "app/clock.h"
#include "app/context.h"
#include "app/log_file.h"
#include "app/settings.h"

namespace reelnest::app {

// What every face of the program (window or command line) sets up before anything else: the
// clock, the application data directory with its log file, the user's settings and the
// process-wide state read from them. Not movable: the context refers to its members.
class StartupServices {
 public:
  // Opens the application data directory and the log file and reads the user settings.
  // Throws when the directory cannot be found or created, or the log file cannot be opened.
  explicit StartupServices(const EnvironmentLookup& environment = process_environment);
  StartupServices(const StartupServices&) = delete;
  StartupServices& operator=(const StartupServices&) = delete;

  const Context& context() const { return context_; }
  const Settings& settings() const { return settings_; }
  AppState& state() { return state_; }

 private:
  SystemClock clock_;
  AppPaths paths_;
  LogFile log_;
  Context context_;
  Settings settings_;
  AppState state_;
};

}  // namespace reelnest::app
