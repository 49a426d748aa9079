#include "gui/shell/menu_bar.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QUrl>
#include <exception>

#include "core/update/interactive_check.h"
#include "core/update/update_addresses.h"
#include "core/update/update_status.h"
#include "gui/kit/dialog_provider.h"
#include "gui/kit/job_runner.h"
#include "gui/kit/text_direction.h"
#include "gui/kit/themes.h"
#include "gui/sharing/link_actions.h"
#include "gui/sharing/link_dialogs.h"
#include "gui/shell/about_window.h"
#include "gui/shell/help_window.h"
#include "gui/shell/main_window.h"
#include "gui/shell/saved_choices.h"
#include "gui/shell/tmdb_key_dialog.h"
#include "gui/store/history_window.h"
#include "gui/telegram/telegram_settings_dialog.h"

namespace reelnest::gui {
namespace {

QString link_text(const std::string& link) {
  return QString::fromStdString(link);
}

// A cascade of the bar: its entries are Persian, and so it opens right to left. `title` carries
// its mnemonic.
QMenu* add_menu(QMenuBar& bar, const QString& title) {
  QMenu* menu = bar.addMenu(title);
  set_right_to_left(*menu);
  return menu;
}

// The update services with the interface of the job that uses them.
update::UpdateServices on_job_interface(const update::UpdateServices& updates,
                                        base::UserInterface& ui) {
  return {updates.context, updates.settings, ui, updates.install_target};
}

// `label` carries its mnemonic ("&" before the letter); `keys`, when given, is shown beside it.
QAction* add_command(QMenu& menu, const QString& label, std::function<void()> command,
                     const QKeySequence& keys = {}) {
  QAction* action = menu.addAction(label);
  action->setShortcut(keys);
  QObject::connect(action, &QAction::triggered, &menu, [command] { command(); });
  return action;
}

// A window's button as a menu entry with its shortcut: the entry is enabled while the button
// is, so the keys do only what a click could.
void add_button_command(QMenu& menu, MainWindow& window, const QString& label, QPushButton& button,
                        const QList<QKeySequence>& keys) {
  QAction* action = add_command(menu, label, [&button] { button.click(); });
  action->setShortcuts(keys);
  // The window's own shortcut: it works also while the menu bar is closed.
  action->setShortcutContext(Qt::WindowShortcut);
  window.addAction(action);
  const auto follow = [action, &button] { action->setEnabled(button.isEnabled()); };
  follow();
  JobRunner* jobs = &window.jobs();
  QObject::connect(jobs, &JobRunner::started, action, follow);
  QObject::connect(jobs, &JobRunner::finished, action, follow);
}

// The run's three main actions, each with its keys.
void add_run_commands(QMenu& menu, MainWindow& window) {
  add_button_command(
      menu, window, QStringLiteral("🚀 &ساخت پوشه و دانلود"), window.build_button(),
      {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  add_button_command(menu, window, QStringLiteral("⏹ &توقف"), window.stop_button(),
                     {QKeySequence(Qt::Key_Escape)});
  if (auto* clear = window.findChild<QPushButton*>(QStringLiteral("clear_log_button"))) {
    add_button_command(menu, window, QStringLiteral("🗑 پاک کردن &لاگ"), *clear,
                       {QKeySequence(Qt::CTRL | Qt::Key_L)});
  }
  menu.addSeparator();
}

QAction* add_check(QMenu& menu, const QString& label, bool on, std::function<void(bool)> toggle) {
  QAction* action = menu.addAction(label);
  action->setCheckable(true);
  action->setChecked(on);
  QObject::connect(action, &QAction::toggled, &menu, [toggle](bool checked) { toggle(checked); });
  return action;
}

// Opens a link dialog, or says that it could not be opened.
void open_link_setting(const ShellServices& s, const QString& failure,
                       QDialog* (*open)(QWidget&, DialogProvider&, const base::Context&,
                                        sharing::ChannelLinks&)) {
  try {
    open(s.window, s.dialogs, s.context, s.state.links);
  } catch (const std::exception&) {
    s.dialogs.show_message(&s.window, MessageKind::error, QStringLiteral("خطا"), failure);
  }
}

void add_file_menu(QMenuBar& bar, const ShellServices& s) {
  QMenu* menu = add_menu(bar, QStringLiteral("&فایل"));
  add_run_commands(*menu, s.window);
  add_command(
      *menu, QStringLiteral("📜 تا&ریخچه فیلمها"),
      [s] {
        show_history_window({s.window, s.dialogs, s.context, s.window.link_list(),
                             HistoryPosting{s.window.jobs(), s.window.telegram(), s.settings,
                                            s.state.links, s.window.dubsub_mode().toStdString()}});
      },
      QKeySequence(Qt::CTRL | Qt::Key_H));
  add_command(*menu, QStringLiteral("🔑 تن&ظیمات TMDB"), [s] { s.window.open_tmdb_key_settings(); });
  menu->addSeparator();
  // Closes the window as its frame's button does: during a run the window asks first.
  MainWindow* window = &s.window;
  add_command(
      *menu, QStringLiteral("&خروج"), [window] { window->close(); },
      QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void add_update_menu(QMenuBar& bar, const ShellServices& s) {
  QMenu* menu = add_menu(bar, QStringLiteral("&آپدیت"));
  const update::UpdateServices* updates = s.updates;
  JobRunner* jobs = &s.window.jobs();
  QAction* check = add_command(*menu, QStringLiteral("🔍 &بررسی آپدیت جدید"), [updates, jobs] {
    if (updates != nullptr) {
      jobs->start([updates](base::UserInterface& ui) {
        update::check_for_updates(on_job_interface(*updates, ui));
      });
    }
  });
  const QString product_page =
      QString::fromStdString(update::product_page_url(s.settings.site_url));
  add_command(*menu, QStringLiteral("📥 &دانلود دستی"),
              [product_page] { QDesktopServices::openUrl(QUrl(product_page)); });
  QAction* status = add_command(*menu, QStringLiteral("📋 &وضعیت آپدیت"), [updates, jobs] {
    if (updates != nullptr) {
      jobs->start([updates](base::UserInterface& ui) {
        update::check_update_status(on_job_interface(*updates, ui));
      });
    }
  });
  // Both run as the window's one foreground job, so they wait while another one runs.
  const auto enable = [check, status, updates](bool on) {
    check->setEnabled(on && updates != nullptr);
    status->setEnabled(on && updates != nullptr);
  };
  enable(true);
  QObject::connect(jobs, &JobRunner::started, menu, [enable] { enable(false); });
  QObject::connect(jobs, &JobRunner::finished, menu, [enable] { enable(true); });
}

void add_help_menu(QMenuBar& bar, const ShellServices& s) {
  QMenu* menu = add_menu(bar, QStringLiteral("&راهنما"));
  add_command(*menu, QStringLiteral("&درباره برنامه"),
              [s] { show_about(s.window, s.settings.credits); });
  add_command(
      *menu, QStringLiteral("&راهنما"), [s] { show_help(s.window); }, QKeySequence(Qt::Key_F1));
}

void add_theme_menu(QMenuBar& bar, const ShellServices& s) {
  QMenu* menu = add_menu(bar, QStringLiteral("&تم"));
  add_command(*menu, QStringLiteral("تم &روشن (Minty)"), [s] {
    set_light_theme(s.window);
    remember_theme(s.context, LIGHT_THEME);
  });
  add_command(*menu, QStringLiteral("تم &دارک (Darkly)"), [s] {
    set_dark_theme(s.window);
    remember_theme(s.context, DARK_THEME);
  });
}

void add_share_menu(QMenuBar& bar, const ShellServices& s) {
  QMenu* menu = add_menu(bar, QStringLiteral("&اشتراک"));
  sharing::ChannelLinks& links = s.state.links;
  const base::Context& context = s.context;
  add_check(*menu, QStringLiteral("نمایش لینک &کانال تلگرام"), links.show_telegram_link,
            [&context, &links](bool on) { sharing::set_show_telegram_link(context, links, on); });
  add_check(*menu, QStringLiteral("نمایش لینک &گروه واتساپ"), links.show_whatsapp_link,
            [&context, &links](bool on) { sharing::set_show_whatsapp_link(context, links, on); });
  menu->addSeparator();
  add_command(*menu, QStringLiteral("&ویرایش لینک کانال تلگرام…"), [s] {
    open_link_setting(s, QStringLiteral("باز کردن تنظیم لینک کانال ممکن نشد"),
                      edit_telegram_channel_link);
  });
  add_command(*menu, QStringLiteral("و&یرایش لینک گروه واتساپ…"), [s] {
    open_link_setting(s, QStringLiteral("باز کردن تنظیم لینک واتساپ ممکن نشد"),
                      edit_whatsapp_group_link);
  });
  menu->addSeparator();
  add_command(*menu, QStringLiteral("📄 ک&پی لینک کانال تلگرام"),
              [&links] { copy_text(link_text(links.telegram_channel_link)); });
  add_command(*menu, QStringLiteral("🔗 &باز کردن کانال تلگرام"),
              [&links] { open_link(link_text(links.telegram_channel_link)); });
  menu->addSeparator();
  add_command(*menu, QStringLiteral("📄 کپی &لینک گروه واتساپ"),
              [&links] { copy_text(link_text(links.whatsapp_group_link)); });
  add_command(*menu, QStringLiteral("🔗 باز کردن گروه وا&تساپ"),
              [&links] { open_link(link_text(links.whatsapp_group_link)); });
  menu->addSeparator();
  add_command(*menu, QStringLiteral("⚙️ تن&ظیمات کانال تلگرام…"),
              [s] { edit_telegram_channel_settings(s.window, s.dialogs, s.context); });
}

}  // namespace

QMenuBar* create_menu(const ShellServices& services) {
  auto* bar = new QMenuBar(&services.window);
  bar->setObjectName(QStringLiteral("menu_bar"));
  // Persian cascades from the right edge, as the window reads.
  bar->setLayoutDirection(Qt::RightToLeft);
  add_file_menu(*bar, services);
  add_update_menu(*bar, services);
  add_help_menu(*bar, services);
  add_theme_menu(*bar, services);
  add_share_menu(*bar, services);
  services.window.setMenuBar(bar);
  return bar;
}

}  // namespace reelnest::gui
