/*
 * Brings the running program into the state a screenshot needs and hands back the widget to
 * capture. A caller first turns text into a View with view_named, then passes it to open_view,
 * which works on the main window and services of the started program. Views with content of their
 * own are given sample data before their window opens, and the Telegram one also posts to a local
 * server. A null result travels up unchanged when a window did not open.
 */
#include "screenshots/views.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMenuBar>
#include <QPushButton>
#include <array>
#include <utility>

#include "core/store/user_settings.h"
#include "core/telegram/bot_token_store.h"
#include "gui/kit/themes.h"
#include "gui/sharing/share_window.h"
#include "gui/shell/about_window.h"
#include "gui/shell/help_window.h"
#include "gui/shell/main_window.h"
#include "gui/shell/startup.h"
#include "gui/store/history_window.h"
#include "gui/telegram/telegram_posting.h"
#include "gui/telegram/telegram_settings_dialog.h"
#include "screenshots/sample_content.h"
#include "support/fake_bot_api.h"

namespace reelnest::gui::screenshots {
namespace {

// The share window after "📤 ارسال به کانال تلگرام" was pressed, posted to a fake Bot API on
// 127.0.0.1: the counter past the caption limit and the link on the status line.
QWidget* show_posted_title(MainWindow& window, DialogProvider& dialogs,
                           app::StartupServices& services) {
  // Static, so the server outlives this call: the saved settings still hold its address while the
  // returned window is being captured.
  static test::FakeBotApi api;
  const base::Context& context = services.context();
  // Address, chat and token are stored before the window opens and before the post starts, so the
  // post goes to the local server.
  store::save_user_settings(
      context, {{"telegram_chat_id", "@filmchannel"}, {"telegram_api_base", api.base_url()}});
  telegram::save_bot_token(context, test::FakeBotApi::TOKEN);
  services.state().last_movie_info = sample_posted_title(context.paths.app_data_dir);
  ShareWindow* share =
      show_movie_info_window(window, dialogs, services.state(), &window.telegram());
  // The share window does not open without a last title; the null is passed on to open_view's
  // caller.
  if (share == nullptr) {
    return nullptr;
  }
  share->set_status(QStringLiteral("✨ جدید"));
  share->send_to_telegram();
  // The post finishes through the event loop, so events are pumped here until the send button is
  // enabled again, which is taken as the end of the post. The limit is 5000 / 10 = 500 rounds;
  // after that the window is returned in whatever state it has reached.
  for (int waited = 0; waited < 5000 && !share->send_button().isEnabled(); waited += 10) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return share;
}

}  // namespace

// Compares the whole name, case included, so "dark" is found while "Dark" and "file_menu" give
// nullopt. A new View needs a row here and a case in open_view.
std::optional<View> view_named(std::string_view name) {
  // The size must match the rows: with too few, the spare entries would be an empty name paired
  // with startup, the enum's first value.
  constexpr std::array<std::pair<std::string_view, View>, 11> NAMES{{
      {"startup", View::startup},
      {"light", View::light},
      {"dark", View::dark},
      {"history", View::history},
      {"share", View::share},
      {"telegram", View::telegram},
      {"telegram-settings", View::telegram_settings},
      {"about", View::about},
      {"help", View::help},
      {"building", View::building},
      {"file-menu", View::file_menu},
  }};
  for (const auto& [known, view] : NAMES) {
    if (known == name) {
      return view;
    }
  }
  return std::nullopt;
}

QWidget* open_view(View view, StartedProgram& program, DialogProvider& dialogs) {
  MainWindow& window = program.window();
  app::StartupServices& services = program.services();
  // There is no default case, so compilers that check enum switches can point out a View left out
  // here. The return after the switch covers values outside the enum.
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
      // Written first, so the sample entries exist by the time the history window opens.
      write_sample_history(services.context());
      return show_history_window(
          {window, dialogs, services.context(), window.link_list(),
           HistoryPosting{window.jobs(), window.telegram(), services.settings(),
                          services.state().links, window.dubsub_mode().toStdString()}});
    case View::share:
      services.state().last_movie_info = sample_last_title();
      return show_movie_info_window(window, dialogs, services.state(), &window.telegram());
    case View::telegram:
      return show_posted_title(window, dialogs, services);
    case View::telegram_settings:
      return edit_telegram_channel_settings(window, dialogs, services.context());
    case View::about:
      return show_about(window, services.settings().credits);
    case View::help:
      return show_help(window);
    case View::building:
      return start_sample_build(window, services.context()) ? &window : nullptr;
    case View::file_menu:
      // Takes the first menu of the bar, so the bar must not be empty and the file menu has to
      // stay first.
      window.menuBar()->setActiveAction(window.menuBar()->actions().first());
      return &window;
  }
  return nullptr;
}

}  // namespace reelnest::gui::screenshots
