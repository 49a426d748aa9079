/*
 * Derives the log, cache, settings and history paths by joining fixed names to one data directory;
 * nothing is created or checked on disk.
 */
#include "core/base/app_paths.h"

#include "core/base/constants.h"

namespace reelnest::base {

AppPaths AppPaths::inside(const std::filesystem::path& app_data_dir) {
  return AppPaths{
      .app_data_dir = app_data_dir,
      .log_file = app_data_dir / LOG_FILE_NAME,
      .cache_dir = app_data_dir / CACHE_DIR_NAME,
      .user_settings_file = app_data_dir / USER_SETTINGS_FILE_NAME,
      .history_file = app_data_dir / HISTORY_FILE_NAME,
  };
}

}  // namespace reelnest::base
