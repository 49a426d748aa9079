// reelnest_screenshot OUTPUT.png [WIDTH HEIGHT]
// Starts the program in a temporary application data folder, lays the main window out at the
// given size (the minimum by default) and saves what it shows.
#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/main_window.h"
#include "app/rounded_progress_bar.h"
#include "app/startup.h"
#include "scripted_dialogs.h"
#include "support/temp_dir.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: reelnest_screenshot OUTPUT.png [WIDTH HEIGHT]\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  const reelnest::test::TempDir appdata;
  ::setenv("APPDATA", appdata.path().c_str(), 1);
  reelnest::gui::test::ScriptedDialogs dialogs;
  auto program = reelnest::gui::start_reelnest(dialogs, std::filesystem::current_path());
  reelnest::gui::MainWindow& window = program->window();
  if (argc >= 4) {
    window.resize(std::atoi(argv[2]), std::atoi(argv[3]));
  } else {
    window.resize(window.minimumSize());
  }
  window.show();
  window.progress_bar().configure(4, 1);
  window.log_message(
      std::string_view("در حال پردازش لینک: https://reelnest.example/title/tt0111161/"));
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents();
  }
  if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
