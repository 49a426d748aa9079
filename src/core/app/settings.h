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

base::Settings built_in_settings();

base::Settings resolve_settings(const store::Json& user_settings,
                                const EnvironmentLookup& environment = process_environment);

}  // namespace reelnest::app
