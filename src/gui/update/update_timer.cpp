#include "gui/update/update_timer.h"

#include <QTimer>

#include "core/update/background_check.h"
#include "gui/app/job_runner.h"
#include "gui/app/main_window.h"

namespace reelnest::gui {

void arm_background_update_check(MainWindow& window, const update::UpdateServices& services) {
  QTimer::singleShot(services.context.waits.update_timer_delay, &window, [&window, &services] {
    window.jobs().start_in_background([&services](base::UserInterface& ui) {
      update::check_updates_in_background(
          {services.context, services.settings, ui, services.install_target});
    });
  });
}

}  // namespace reelnest::gui
