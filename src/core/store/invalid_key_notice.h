#pragma once

#include <filesystem>
#include <string>

namespace reelnest::store {

// What the user is told when the key file ".key" holds no valid key: a new key is made, and
// every encrypted document in `app_data_dir` now, which no longer decrypts, is named as set aside.
std::string invalid_key_notice(const std::filesystem::path& app_data_dir);

}  // namespace reelnest::store
