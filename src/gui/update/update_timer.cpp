#include "update/update_timer.h"

#include <QTimer>

#include "app/job_runner.h"
#include "app/main_window.h"
#include "update/background_check.h"

namespace reelnest::gui {

void arm_background_update_check(MainWindow& window, const update::UpdateServices& services) {
  QTimer::singleShot(BACKGROUND_UPDATE_DELAY_MS, &window, [&window, &services] {
    window.jobs().start_in_background([&services](app::UserInterface& ui) {
      update::check_updates_in_background(
          {services.context, services.settings, ui, services.install_target});
    });
  });
}

}  // namespace reelnest::gui
