#include "core/app/app_data_dir.h"

#include "core/base/constants.h"
#include "core/platform/platform.h"

namespace reelnest::app {

std::filesystem::path get_app_data_dir() {
  const std::filesystem::path dir = platform::user_data_folder() / base::APP_DATA_DIR_NAME;
  // Made private: it holds the key and the user's records.
  if (std::filesystem::create_directories(dir)) {
    platform::restrict_to_owner(dir);
  }
  return dir;
}

}  // namespace reelnest::app
