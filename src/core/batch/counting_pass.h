#pragma once

#include <string>
#include <vector>

#include "core/batch/batch_run.h"
#include "core/batch/run_lookups.h"
#include "core/metadata/title_info.h"

namespace reelnest::batch {

// The posters the links will bring, summed: what sizes the progress bar. Links that cannot be
// looked up count nothing and are not reported here; their own turn reports them. The titles
// are looked up ahead, at most `services.lookups_ahead` at a time, yet every log line and memo
// entry comes in link order, exactly as when `lookups` looks them up one after another.
// `found`, when given, receives each link's title as the pass found it (null when none).
int count_expected_posters(const BatchServices& services, RunLookups& lookups,
                           const std::vector<std::string>& links,
                           std::vector<metadata::LookupResult>* found = nullptr);

}  // namespace reelnest::batch
