#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/base/settings.h"
#include "core/store/json_text.h"

namespace reelnest::app {

// Reads one environment variable; nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

std::optional<std::string> process_environment(const char* name);

// Hears of a member of user_settings.json that was not used; the text is for the user.
using SettingsNotice = std::function<void(const std::string& text)>;

base::Settings built_in_settings();

// The built-in settings with the user's file and the environment over them. A member of the
// wrong kind (a text setting that is no text, a number that is no number or, for a whole
// number, has a fraction) or a number outside its range keeps the default, and `notice` hears
// of it once: tmdb_requests_per_second from 1 to 50, prefetch_titles from 0 to 16.
base::Settings resolve_settings(const store::Json& user_settings,
                                const EnvironmentLookup& environment = process_environment,
                                const SettingsNotice& notice = {});

}  // namespace reelnest::app
