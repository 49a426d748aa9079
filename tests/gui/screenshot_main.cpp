// reelnest_screenshot [VIEW] OUTPUT.png [WIDTH HEIGHT]
// Starts the program in a temporary application data folder, with an advertisement served from
// 127.0.0.1, puts it into VIEW (startup by default; light, dark, history, share, telegram,
// telegram-settings, about, help), lays the main window out at the given size (its start-up
// size by default) and saves what the view's window shows.
#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "gui/app/main_window.h"
#include "gui/app/rounded_progress_bar.h"
#include "gui/app/startup.h"
#include "screenshots/sample_content.h"
#include "screenshots/views.h"
#include "scripted_dialogs.h"
#include "support/temp_dir.h"

namespace {

void settle() {
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents();
  }
}

void show_main_window(reelnest::gui::MainWindow& window, int argc, char** argv, int size_at) {
  if (argc > size_at + 1) {
    window.resize(std::atoi(argv[size_at]), std::atoi(argv[size_at + 1]));
  }
  window.show();
  window.progress_bar().configure(4, 1);
  window.log_message(
      std::string_view("در حال پردازش لینک: https://reelnest.example/title/tt0111161/"));
  settle();
}

}  // namespace

int main(int argc, char** argv) {
  namespace shots = reelnest::gui::screenshots;
  const std::optional<shots::View> named = argc >= 3 ? shots::view_named(argv[1]) : std::nullopt;
  const int output_at = named ? 2 : 1;
  if (argc <= output_at || (!named && !std::string_view(argv[1]).ends_with(".png"))) {
    std::fprintf(stderr,
                 "usage: reelnest_screenshot "
                 "[startup|light|dark|history|share|telegram|telegram-settings|about|help] "
                 "OUTPUT.png [WIDTH HEIGHT]\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  const reelnest::test::TempDir appdata;
  ::setenv("APPDATA", appdata.path().c_str(), 1);
  const shots::SampleAdvertisementSite site;
  reelnest::gui::test::ScriptedDialogs dialogs;
  auto program = reelnest::gui::start_reelnest(
      dialogs, std::filesystem::path(REELNEST_SOURCE_DIR) / "resources", site.environment());
  show_main_window(program->window(), argc, argv, output_at + 1);
  QWidget* shown = shots::open_view(named.value_or(shots::View::startup), *program, dialogs);
  if (shown == nullptr) {
    std::fprintf(stderr, "the window of this view did not open\n");
    return 1;
  }
  settle();
  if (!shown->grab().save(QString::fromLocal8Bit(argv[output_at]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[output_at]);
    return 1;
  }
  return 0;
}
