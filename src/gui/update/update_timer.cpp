/*
 * Queues one silent update check on the event loop; the callback holds `services` by reference, so
 * it must outlive the wait.
 */
#include "gui/update/update_timer.h"

#include <QTimer>

#include "core/update/background_check.h"

namespace reelnest::gui {

void arm_background_update_check(QObject& owner, const update::UpdateServices& services) {
  QTimer::singleShot(services.context.waits.update_timer_delay, &owner,
                     [&services] { update::check_updates_in_background(services); });
}

}  // namespace reelnest::gui
