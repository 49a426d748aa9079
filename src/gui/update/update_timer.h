#pragma once

#include "core/update/update_services.h"

namespace reelnest::gui {

class MainWindow;

// How long after start-up the silent update check runs.
inline constexpr int BACKGROUND_UPDATE_DELAY_MS = 5000;

// Arms the one-shot timer of the silent update check, counted from now; when it fires, the check
// runs on a worker beside whatever else runs, and not at all once `window` is gone.
void arm_background_update_check(MainWindow& window, const update::UpdateServices& services);

}  // namespace reelnest::gui
