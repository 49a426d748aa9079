#include "app/startup.h"

#include <QApplication>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/app_paths.h"
#include "app/app_state.h"
#include "app/context.h"
#include "app/log_file.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "app/user_settings.h"
#include "platform/platform.h"
#include "sharing/channel_links.h"

namespace reelnest::gui {

int run_reelnest(int argc, char** argv) {
  platform::use_utf8_console();

  app::SystemClock clock;
  std::unique_ptr<app::LogFile> log;
  app::AppPaths paths;
  try {
    paths = app::AppPaths::inside(app::get_app_data_dir());
    log = std::make_unique<app::LogFile>(paths.log_file, clock);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Reelnest cannot start: %s\n", e.what());
    return 1;
  }
  const app::Context context{*log, clock, paths};

  const store::Json user_settings = app::load_user_settings(context);
  const app::Settings settings = app::resolve_settings(user_settings);
  app::AppState state;
  state.links =
      sharing::read_channel_links(user_settings, settings.default_whatsapp_group_link);

  QApplication application(argc, argv);
  MainWindow window;
  window.show();
  return application.exec();
}

}  // namespace reelnest::gui
