#pragma once

#include <memory>

#include "core/app/app_state.h"
#include "core/app/settings.h"
#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/base/context.h"
#include "core/base/log_file.h"

namespace reelnest::app {

// What every face of the program (window or command line) sets up before anything else: the
// clock, the application data directory with its log file, the data store that owns the
// directory's documents, the user's settings and the process-wide state read from them. Not
// movable: the context refers to its members.
class StartupServices {
 public:
  // Opens the application data directory and the log file, folds into their documents the
  // journals that an earlier run cut short left, and reads the user settings; a setting that
  // was not used is told in the log (WARNING line) and among the user's notices.
  // Throws when the directory cannot be found or created, or the log file cannot be opened.
  explicit StartupServices(const EnvironmentLookup& environment = process_environment);
  StartupServices(const StartupServices&) = delete;
  StartupServices& operator=(const StartupServices&) = delete;
  // Writes the documents kept with a journal whole (the program's last write of them).
  ~StartupServices();

  const base::Context& context() const { return context_; }
  const base::Settings& settings() const { return settings_; }
  AppState& state() { return state_; }

 private:
  base::SystemClock clock_;
  base::AppPaths paths_;
  base::LogFile log_;
  base::Context context_;
  base::Settings settings_;
  AppState state_;
};

}  // namespace reelnest::app
