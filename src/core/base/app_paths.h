#pragma once

#include <filesystem>

namespace reelnest::base {

// The files and folders of the application data directory, fixed at start-up.
struct AppPaths {
  std::filesystem::path app_data_dir;
  std::filesystem::path log_file;
  std::filesystem::path cache_dir;           // CACHE_DIR
  std::filesystem::path user_settings_file;  // USER_SETTINGS_FILE
  std::filesystem::path history_file;        // HISTORY_FILE

  static AppPaths inside(const std::filesystem::path& app_data_dir);
};

}  // namespace reelnest::base
