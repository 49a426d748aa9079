#pragma once

#include "app/app_state.h"
#include "app/context.h"
#include "app/settings.h"
#include "update/update_services.h"

namespace reelnest::gui {

class DialogProvider;
class MainWindow;

// What the menu bar's entries reach. Everything lives as long as the main window; without
// `updates` the three update entries stay disabled.
struct ShellServices {
  MainWindow& window;
  DialogProvider& dialogs;
  const app::Context& context;
  const app::Settings& settings;
  app::AppState& state;
  const update::UpdateServices* updates = nullptr;
};

}  // namespace reelnest::gui
