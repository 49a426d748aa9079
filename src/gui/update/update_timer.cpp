/*
 * Starts a single-shot Qt timer whose callback queues the update check on `jobs`.
 */
#include "gui/update/update_timer.h"

#include <QTimer>

#include "core/update/background_check.h"
#include "gui/kit/job_runner.h"

namespace reelnest::gui {

void arm_background_update_check(JobRunner& jobs, const update::UpdateServices& services) {
  // `services` is held by reference through both lambdas, so it must outlive the check.
  QTimer::singleShot(services.context.waits.update_timer_delay, &jobs, [&jobs, &services] {
    jobs.start_in_background([&services](base::UserInterface& ui) {
      update::check_updates_in_background(
          {services.context, services.settings, ui, services.install_target});
    });
  });
}

}  // namespace reelnest::gui
