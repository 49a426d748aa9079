#pragma once

#include "core/app/app_state.h"
#include "core/app/settings.h"
#include "core/base/context.h"
#include "core/update/update_services.h"

namespace reelnest::gui {

class DialogProvider;
class MainWindow;

// What the menu bar's entries reach. Everything lives as long as the main window; without
// `updates` the three update entries stay disabled.
struct ShellServices {
  MainWindow& window;
  DialogProvider& dialogs;
  const base::Context& context;
  const base::Settings& settings;
  app::AppState& state;
  const update::UpdateServices* updates = nullptr;
};

}  // namespace reelnest::gui
