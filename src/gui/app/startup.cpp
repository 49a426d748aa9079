/*
 * Starts the process in a fixed order: console encoding, then the services, then Qt and the
 * window, whose event loop supplies the exit code.
 */
#include "app/startup.h"

#include <QApplication>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/main_window.h"
#include "app/startup_services.h"
#include "platform/platform.h"

namespace reelnest::gui {

int run_reelnest(int argc, char** argv) {
  platform::use_utf8_console();

  std::unique_ptr<app::StartupServices> services;
  try {
    services = std::make_unique<app::StartupServices>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Reelnest cannot start: %s\n", e.what());
    return 1;
  }

  // Declared after `services`, so the window and the application are destroyed before it.
  QApplication application(argc, argv);
  MainWindow window;
  window.show();
  return application.exec();
}

}  // namespace reelnest::gui
