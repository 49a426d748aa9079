#pragma once

#include <memory>

#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/base/http_config.h"
#include "core/base/log_file.h"
#include "core/base/user_notices.h"
#include "core/base/waits.h"

namespace reelnest::store {
class DataStore;
}

namespace reelnest::base {

// The services every operation of the core reaches: the log file, the clock, the paths of the
// application data directory, how requests go out, how long the program waits, and the notices
// for the user (shared by the copies of a context), and the data store, the one owner of the
// application data directory's documents (store/data_store.h; it lives in a higher layer, so
// base only names it). Made once at start-up and passed by reference.
struct Context {
  LogFile& log;
  const Clock& clock;
  AppPaths paths;
  HttpConfig http{};
  Waits waits{};
  std::shared_ptr<UserNotices> notices = std::make_shared<UserNotices>();
  std::shared_ptr<store::DataStore> store{};
};

}  // namespace reelnest::base
