#pragma once

#include <filesystem>
#include <memory>

#include "core/app/settings.h"
#include "core/app/startup_services.h"
#include "core/update/update_services.h"

class QTranslator;
class QWidget;

namespace reelnest::gui {

class DialogProvider;
class MainWindow;

// What start-up has made before the event loop runs: the services and the built main window,
// not yet shown.
class StartedProgram {
 public:
  StartedProgram(std::unique_ptr<app::StartupServices> services, DialogProvider& dialogs,
                 std::unique_ptr<QTranslator> qt_translation);
  ~StartedProgram();

  app::StartupServices& services() { return *services_; }
  MainWindow& window() { return *window_; }
  // What the update check, download and install reach, made once for the program run.
  const update::UpdateServices& updates() const { return *updates_; }

 private:
  std::unique_ptr<QTranslator> qt_translation_;
  std::unique_ptr<app::StartupServices> services_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<update::UpdateServices> updates_;
};

// Everything before the event loop, in order: Qt's Persian texts and the program's fonts, the
// application data directory and its log, the user settings, the main window, the 5-second timer of
// the silent update check, the window's icon (from `resource_dir`), styles, contents and menu bar,
// the first operation-log line and the advertisement strip (fetched from the maker's site, at most
// its time-out per wait). Needs a QApplication. Throws when the data directory or the log file
// cannot be made.
std::unique_ptr<StartedProgram> start_reelnest(
    DialogProvider& dialogs, const std::filesystem::path& resource_dir,
    const app::EnvironmentLookup& environment = app::process_environment);

// Sets the window icon from `icon_file`. A missing or unreadable file leaves the default icon
// and writes "خطا در بارگذاری آیکون: {e}" to the console.
void load_window_icon(QWidget& window, const std::filesystem::path& icon_file);

// The program's entry: start-up, then the event loop until the main window closes. Returns the
// process exit code. "--version" alone prints "reelnest {version}" and returns 0 before any
// window is made, where the window program has a console.
int run_reelnest(int argc, char** argv);

}  // namespace reelnest::gui
