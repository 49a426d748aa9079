#pragma once

#include "core/update/update_services.h"

namespace reelnest::gui {

class JobRunner;

// Arms the one-shot timer of the silent update check; it fires the update timer delay after now,
// the check then runs on a worker of `jobs` beside whatever else runs, and not at all once `jobs`
// (and the window that owns them) is gone.
void arm_background_update_check(JobRunner& jobs, const update::UpdateServices& services);

}  // namespace reelnest::gui
