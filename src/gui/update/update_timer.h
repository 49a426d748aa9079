#pragma once

#include "core/update/update_services.h"

class QObject;

namespace reelnest::gui {

// How long after start-up the silent update check runs.
inline constexpr int BACKGROUND_UPDATE_DELAY_MS = 5000;

// Arms the one-shot timer of the silent update check; it runs on the event loop, counted from
// now, and not at all once `owner` is gone.
void arm_background_update_check(QObject& owner, const update::UpdateServices& services);

}  // namespace reelnest::gui
