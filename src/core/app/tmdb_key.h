#pragma once

#include <string>
#include <string_view>

#include "core/app/settings.h"
#include "core/base/context.h"
#include "core/base/settings.h"

// The TMDB API key the user saves in the program lives in the encrypted document
// "tmdb_key.json" ({"tmdb_api_key": "..."}); no log line shows it. The key used is
// REELNEST_TMDB_API_KEY when set, else the saved key, else `tmdb_api_key` of user_settings.json
// (which older versions and a hand-written file hold).
namespace reelnest::app {

inline constexpr std::string_view TMDB_KEY_MEMBER = "tmdb_api_key";
inline constexpr const char* TMDB_KEY_VARIABLE = "REELNEST_TMDB_API_KEY";

// The saved key; empty when none is saved or the document is unreadable.
std::string load_saved_tmdb_key(const base::Context& context);

// Saves the key (empty: removes it). Throws when the document cannot be written.
void save_tmdb_key(const base::Context& context, std::string_view key);

// Puts the saved key into `settings` unless the environment names one.
void apply_saved_tmdb_key(const base::Context& context, base::Settings& settings,
                          const EnvironmentLookup& environment = process_environment);

// The settings as they stand now: user_settings.json, the saved key and the environment.
base::Settings current_settings(const base::Context& context,
                                const EnvironmentLookup& environment = process_environment);

}  // namespace reelnest::app
