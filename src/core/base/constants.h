/*
 * Compile-time names, sizes and durations, declared inline so that the source files including them
 * share one definition of each.
 */
#pragma once

#include <chrono>
#include <string_view>

#include "core/base/version.h"

namespace reelnest::base {

inline constexpr std::string_view VERSION_FILE = "version.txt";
inline constexpr std::string_view IMDB_INDEX_FILE = "imdb_index.json";
inline constexpr int IMAGE_QUALITY = 85;

struct ImageSize {
  int width;
  int height;
};
inline constexpr ImageSize MAX_IMAGE_SIZE{1920, 1080};

inline constexpr int CACHE_EXPIRY_HOURS = 24;
// Typed form of the count above, so chrono converts units when it is compared with other
// durations.
inline constexpr std::chrono::hours CACHE_EXPIRY{CACHE_EXPIRY_HOURS};

// Names inside the per-user data folder.
inline constexpr std::string_view APP_DATA_DIR_NAME = ".cinefold";
// AppPaths::inside joins this name and the three below to the data directory; after a rename,
// existing files under the old name are no longer found.
inline constexpr std::string_view LOG_FILE_NAME = "cinefold.log";
inline constexpr std::string_view USER_SETTINGS_FILE_NAME = "user_settings.json";
inline constexpr std::string_view HISTORY_FILE_NAME = "film_history.json";
inline constexpr std::string_view CACHE_DIR_NAME = "cache";

}  // namespace reelnest::base
