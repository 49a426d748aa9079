#pragma once

#include "core/update/update_services.h"

namespace reelnest::gui {

class MainWindow;

// Arms the one-shot timer of the silent update check; it fires the update timer delay after now,
// the check then runs on a worker beside whatever else runs, and not at all once `window` is gone.
void arm_background_update_check(MainWindow& window, const update::UpdateServices& services);

}  // namespace reelnest::gui
