/*
 * Joins the per-user folder and a fixed name; the throwing create_directories means no path is
 * returned on failure.
 */
#include "core/app/app_data_dir.h"

#include "core/base/constants.h"
#include "core/platform/platform.h"

namespace reelnest::app {

std::filesystem::path get_app_data_dir() {
  const std::filesystem::path dir = platform::user_data_folder() / base::APP_DATA_DIR_NAME;
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace reelnest::app
