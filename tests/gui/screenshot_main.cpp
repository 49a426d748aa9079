// reelnest_screenshot [VIEW] OUTPUT.png [WIDTH HEIGHT [ROWS]]
// Starts the program in a temporary application data folder, with an advertisement served from
// 127.0.0.1, puts it into VIEW (startup by default; light, dark, history, share, telegram,
// telegram-settings, about, help, building), lays the main window out at the given size (its
// start-up size by default) with ROWS link rows (one by default) and saves what the view's
// window shows. With REELNEST_SCREENSHOT_HOLD_MS set, the windows then stay on the screen that
// long after "ready" is printed, for a screenshot of the whole X display.
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "gui/kit/link_list.h"
#include "gui/kit/rounded_progress_bar.h"
#include "gui/kit/themes.h"
#include "gui/shell/main_window.h"
#include "gui/shell/startup.h"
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
  const int rows = argc > size_at + 2 ? std::atoi(argv[size_at + 2]) : 1;
  for (int row = 1; row < rows; ++row) {
    window.link_list().add_url_field();
  }
  constexpr const char* SAMPLE_LINKS[] = {"tt0111161", "tt1375666", "tt0903747", "tt1832382",
                                          "tt0068646"};
  int row = 0;
  for (const auto& entry : window.link_list().url_entries()) {
    if (rows > 1) {
      entry.entry->setText(QStringLiteral("https://www.imdb.com/title/%1/")
                               .arg(QString::fromLatin1(SAMPLE_LINKS[row++ % 5])));
    }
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
                 "[startup|light|dark|history|share|telegram|telegram-settings|about|help|"
                 "building|file-menu] OUTPUT.png [WIDTH HEIGHT [ROWS]]\n");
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
  // REELNEST_SCREENSHOT_THEMES="dark" or "light dark light": the themes chosen, in this order,
  // before the view opens, to see a child window in a theme.
  for (const QString& theme : qEnvironmentVariable("REELNEST_SCREENSHOT_THEMES")
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (theme == QLatin1String("dark")) {
      reelnest::gui::set_dark_theme(program->window());
    } else if (theme == QLatin1String("light")) {
      reelnest::gui::set_light_theme(program->window());
    }
  }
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
  // Under a real X server a screenshot of the whole screen can follow: the window stays up for
  // REELNEST_SCREENSHOT_HOLD_MS after "ready" is printed.
  const int hold = qEnvironmentVariableIntValue("REELNEST_SCREENSHOT_HOLD_MS");
  if (hold > 0) {
    std::printf("ready\n");
    std::fflush(stdout);
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < hold) {
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
  }
  return 0;
}
