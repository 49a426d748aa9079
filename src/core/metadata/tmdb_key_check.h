#pragma once

#include <string>

#include "core/base/context.h"
#include "core/base/settings.h"

namespace reelnest::metadata {

struct TmdbKeyCheck {
  bool accepted = false;
  std::string text;  // one Persian line for the user; never holds the key
};

// Asks TMDB once whether it takes `settings.tmdb_api_key` ("/3/configuration" on the API base,
// through `settings.proxy` when set, else the program's proxy). Never throws; a failure is
// logged without the key (ERROR line) and answered as not accepted.
TmdbKeyCheck check_tmdb_key(const base::Context& context, const base::Settings& settings);

}  // namespace reelnest::metadata
