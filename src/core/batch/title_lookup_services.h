#pragma once

#include "core/batch/batch_run.h"
#include "core/metadata/title_lookup.h"

namespace reelnest::batch {

// What a run's lookups reach: the program's memo and its one TMDB gate, set to the configured
// rate.
metadata::LookupServices title_lookup_services(const BatchServices& services);

}  // namespace reelnest::batch
