#pragma once

#include "core/update/update_services.h"

class QObject;

namespace reelnest::gui {

// Arms the one-shot timer of the silent update check; it runs on the event loop the update
// timer delay after now, and not at all once `owner` is gone.
void arm_background_update_check(QObject& owner, const update::UpdateServices& services);

}  // namespace reelnest::gui
