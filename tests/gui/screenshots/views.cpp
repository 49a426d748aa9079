#include "screenshots/views.h"

#include <QDialog>
#include <array>
#include <utility>

#include "gui/app/main_window.h"
#include "gui/app/startup.h"
#include "gui/sharing/share_window.h"
#include "gui/store/history_window.h"
#include "gui/ui/about_window.h"
#include "gui/ui/help_window.h"
#include "gui/ui/themes.h"
#include "screenshots/sample_content.h"

namespace reelnest::gui::screenshots {

std::optional<View> view_named(std::string_view name) {
  constexpr std::array<std::pair<std::string_view, View>, 7> kNames{{
      {"startup", View::startup},
      {"light", View::light},
      {"dark", View::dark},
      {"history", View::history},
      {"share", View::share},
      {"about", View::about},
      {"help", View::help},
  }};
  for (const auto& [known, view] : kNames) {
    if (known == name) {
      return view;
    }
  }
  return std::nullopt;
}

QWidget* open_view(View view, StartedProgram& program, DialogProvider& dialogs) {
  MainWindow& window = program.window();
  app::StartupServices& services = program.services();
  switch (view) {
    case View::startup:
      return &window;
    case View::light:
      set_light_theme(window);
      return &window;
    case View::dark:
      set_dark_theme(window);
      return &window;
    case View::history:
      write_sample_history(services.context());
      return show_history_window({window, dialogs, services.context(), window.link_list()});
    case View::share:
      services.state().last_movie_info = sample_last_title();
      return show_movie_info_window(window, dialogs, services.state());
    case View::about:
      return show_about(window, services.settings().credits);
    case View::help:
      return show_help(window);
  }
  return nullptr;
}

}  // namespace reelnest::gui::screenshots
