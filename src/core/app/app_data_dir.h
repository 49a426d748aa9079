#pragma once

#include <filesystem>

namespace reelnest::app {

// The application data directory ".cinefold" in the per-user data folder, created with any
// missing parents when absent. Read anew on every call. Throws when the per-user folder is
// unknown or the directory cannot be created.
std::filesystem::path get_app_data_dir();

}  // namespace reelnest::app
