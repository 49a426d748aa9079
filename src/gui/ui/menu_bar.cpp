/*
 * Builds the main window's menu bar with its file, update, help, theme and share menus, and ties
 * each entry to the code that carries it out. create_menu calls one function per menu; these use
 * add_menu, add_command and add_check to make the entries and connect them. The commands run long
 * after the building is over, so they hold copies of the services or references to shared state,
 * and what those refer to must outlive the bar. The update entries work only when update services
 * were given.
 */
#include "gui/ui/menu_bar.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <exception>

#include "core/update/interactive_check.h"
#include "core/update/update_addresses.h"
#include "core/update/update_status.h"
#include "gui/app/dialog_provider.h"
#include "gui/app/main_window.h"
#include "gui/app/text_direction.h"
#include "gui/sharing/link_actions.h"
#include "gui/sharing/link_dialogs.h"
#include "gui/store/history_window.h"
#include "gui/telegram/telegram_settings_dialog.h"
#include "gui/ui/about_window.h"
#include "gui/ui/help_window.h"
#include "gui/ui/themes.h"

namespace reelnest::gui {
namespace {

QString link_text(const std::string& link) {
  return QString::fromStdString(link);
}

// A cascade of the bar: its entries are Persian. The bar keeps its order of cascades.
QMenu* add_menu(QMenuBar& bar, const QString& title) {
  QMenu* menu = bar.addMenu(title);
  set_right_to_left(*menu);
  return menu;
}

QAction* add_command(QMenu& menu, const QString& label, std::function<void()> command) {
  QAction* action = menu.addAction(label);
  // The menu is the connection's context object, so the connection ends when the menu is
  // destroyed. The lambda takes no argument and so drops the checked flag that triggered carries.
  QObject::connect(action, &QAction::triggered, &menu, [command] { command(); });
  return action;
}

QAction* add_check(QMenu& menu, const QString& label, bool on, std::function<void(bool)> toggle) {
  QAction* action = menu.addAction(label);
  action->setCheckable(true);
  // The state is set before the signal is connected; the other way round, an entry that starts
  // checked would call toggle while the menu is being built and store a setting nobody changed.
  action->setChecked(on);
  QObject::connect(action, &QAction::toggled, &menu, [toggle](bool checked) { toggle(checked); });
  return action;
}

// Opens a link dialog, or says that it could not be opened.
void open_link_setting(const ShellServices& s, const QString& failure,
                       QDialog* (*open)(QWidget&, DialogProvider&, const base::Context&,
                                        sharing::ChannelLinks&)) {
  // The commands run inside Qt's signal handling, which exceptions must not cross, so one thrown
  // while opening ends here as a box with the caller's text.
  try {
    open(s.window, s.dialogs, s.context, s.state.links);
  } catch (const std::exception&) {
    s.dialogs.show_message(&s.window, MessageKind::error, QStringLiteral("خطا"), failure);
  }
}

void add_file_menu(QMenuBar& bar, const ShellServices& s) {
  QMenu* menu = add_menu(bar, QStringLiteral("فایل"));
  // The posting member is left at its default of none, so in a window opened from here the button
  // that posts to the channel is disabled.
  add_command(*menu, QStringLiteral("📜 تاریخچه فیلمها"), [s] {
    show_history_window({s.window, s.dialogs, s.context, s.window.link_list()});
  });
  menu->addSeparator();
  // Ends the event loop only: nothing to ask or save, every file is already written.
  add_command(*menu, QStringLiteral("خروج"), [] { QCoreApplication::quit(); });
}

void add_update_menu(QMenuBar& bar, const ShellServices& s) {
  QMenu* menu = add_menu(bar, QStringLiteral("آپدیت"));
  // This pointer may be null. The commands copy the pointer, not the services, so the object
  // behind it must live as long as the menu.
  const update::UpdateServices* updates = s.updates;
  QAction* check = add_command(*menu, QStringLiteral("🔍 بررسی آپدیت جدید"), [updates] {
    if (updates != nullptr) {
      update::check_for_updates(*updates);
    }
  });
  // The address is worked out once, while the menu is built; the command keeps that text.
  const QString product_page =
      QString::fromStdString(update::product_page_url(s.settings.site_url));
  add_command(*menu, QStringLiteral("📥 دانلود دستی"),
              [product_page] { QDesktopServices::openUrl(QUrl(product_page)); });
  QAction* status = add_command(*menu, QStringLiteral("📋 وضعیت آپدیت"), [updates] {
    if (updates != nullptr) {
      update::check_update_status(*updates);
    }
  });
  // Without update services both entries are greyed out, and the null checks in their commands
  // cover a trigger that comes some other way. The manual download needs no services and stays
  // enabled.
  check->setEnabled(updates != nullptr);
  status->setEnabled(updates != nullptr);
}

void add_help_menu(QMenuBar& bar, const ShellServices& s) {
  QMenu* menu = add_menu(bar, QStringLiteral("راهنما"));
  // The command captures a copy of s because the reference passed to this function need not last
  // until the click.
  add_command(*menu, QStringLiteral("درباره برنامه"),
              [s] { show_about(s.window, s.settings.credits); });
  add_command(*menu, QStringLiteral("راهنما"), [s] { show_help(s.window); });
}

void add_theme_menu(QMenuBar& bar, const ShellServices& s) {
  QMenu* menu = add_menu(bar, QStringLiteral("تم"));
  add_command(*menu, QStringLiteral("تم روشن (Minty)"), [s] { set_light_theme(s.window); });
  add_command(*menu, QStringLiteral("تم دارک (Darkly)"), [s] { set_dark_theme(s.window); });
}

void add_share_menu(QMenuBar& bar, const ShellServices& s) {
  QMenu* menu = add_menu(bar, QStringLiteral("اشتراک"));
  // A reference into the shared state, not a copy: the toggles change it, and the copy and open
  // commands below read it at the click, so they follow a link edited after the menu was built.
  sharing::ChannelLinks& links = s.state.links;
  const base::Context& context = s.context;
  // The check mark starts from the links as they are now; later clicks pass the new state to the
  // setter together with the same links object.
  add_check(*menu, QStringLiteral("نمایش لینک کانال تلگرام"), links.show_telegram_link,
            [&context, &links](bool on) { sharing::set_show_telegram_link(context, links, on); });
  add_check(*menu, QStringLiteral("نمایش لینک گروه واتساپ"), links.show_whatsapp_link,
            [&context, &links](bool on) { sharing::set_show_whatsapp_link(context, links, on); });
  menu->addSeparator();
  // Both link editors go through open_link_setting and differ only in the dialog function and the
  // text shown when opening fails.
  add_command(*menu, QStringLiteral("ویرایش لینک کانال تلگرام…"), [s] {
    open_link_setting(s, QStringLiteral("باز کردن تنظیم لینک کانال ممکن نشد"),
                      edit_telegram_channel_link);
  });
  add_command(*menu, QStringLiteral("ویرایش لینک گروه واتساپ…"), [s] {
    open_link_setting(s, QStringLiteral("باز کردن تنظیم لینک واتساپ ممکن نشد"),
                      edit_whatsapp_group_link);
  });
  menu->addSeparator();
  add_command(*menu, QStringLiteral("📄 کپی لینک کانال تلگرام"),
              [&links] { copy_text(link_text(links.telegram_channel_link)); });
  add_command(*menu, QStringLiteral("🔗 باز کردن کانال تلگرام"),
              [&links] { open_link(link_text(links.telegram_channel_link)); });
  menu->addSeparator();
  add_command(*menu, QStringLiteral("📄 کپی لینک گروه واتساپ"),
              [&links] { copy_text(link_text(links.whatsapp_group_link)); });
  add_command(*menu, QStringLiteral("🔗 باز کردن گروه واتساپ"),
              [&links] { open_link(link_text(links.whatsapp_group_link)); });
  menu->addSeparator();
  add_command(*menu, QStringLiteral("⚙️ تنظیمات کانال تلگرام…"),
              [s] { edit_telegram_channel_settings(s.window, s.dialogs, s.context); });
}

}  // namespace

// The order of these calls is the order of the menus on the bar, as each one appends its own. The
// window takes ownership of the bar in setMenuBar, so the returned pointer is for use only and
// must not be deleted by the caller.
QMenuBar* create_menu(const ShellServices& services) {
  auto* bar = new QMenuBar(&services.window);
  bar->setObjectName(QStringLiteral("menu_bar"));
  add_file_menu(*bar, services);
  add_update_menu(*bar, services);
  add_help_menu(*bar, services);
  add_theme_menu(*bar, services);
  add_share_menu(*bar, services);
  services.window.setMenuBar(bar);
  return bar;
}

}  // namespace reelnest::gui
