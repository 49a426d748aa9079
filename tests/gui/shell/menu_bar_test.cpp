/*
 * Builds the menu bar on the fixture's window, triggers its entries and reads the effect from the
 * shared state, the settings file, the clipboard, the recorded addresses, the dialogs or the
 * windows that open. Entries are reached by position, and separators count as positions, so a new
 * or moved entry shifts the numbers used in these tests. A test prepares state_ and settings_
 * first and calls build() afterwards, since the bar is created from them. Helpers turn a menu into
 * a list of plain labels and check the mnemonics.
 */
#include "gui/shell/menu_bar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "core/app/settings.h"
#include "gui/kit/job_runner.h"
#include "support/fake_http_server.h"
#include "url_recorder.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

class MenuBarTest : public WindowTest {
 protected:
  // Null for `updates` means a program without update services, where the check entry is disabled.
  // The services are passed as a pointer, so the caller keeps them alive for as long as the bar
  // may use them.
  QMenuBar& build(const update::UpdateServices* updates = nullptr) {
    settings_.site_url = "https://reelnest.example";
    return *create_menu({window(), dialogs_, app_.context(), settings_, state_, updates});
  }
  QMenu& cascade(QMenuBar& bar, int index) { return *bar.actions().at(index)->menu(); }
  // `entry_index` counts separators too: in the first menu the history entry is number 4, because
  // a separator stands at 3.
  QAction& entry(QMenuBar& bar, int cascade_index, int entry_index) {
    return *cascade(bar, cascade_index).actions().at(entry_index);
  }
  // Reads the file anew at every call, so a test sees what was really written and not what the
  // program holds in memory.
  store::Json settings_file() {
    return store::Json::parse(
        reelnest::test::read_text(app_.app_data_dir() / "user_settings.json"));
  }

  base::Settings settings_ = app::built_in_settings();
};

// "-" stands for a separator, "[x] " and "[ ] " for check entries; a label is shown without the
// "&" of its mnemonic, and with its shortcut after a tab.
QStringList labels_of(QMenu& menu) {
  QStringList labels;
  for (QAction* action : menu.actions()) {
    if (action->isSeparator()) {
      labels << QStringLiteral("-");
    } else if (action->isCheckable()) {
      // The check mark is tested before the shortcut, so a check entry that had a shortcut would
      // be listed without it.
      labels << (action->isChecked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) +
                    action->text().remove(QLatin1Char('&'));
    } else if (!action->shortcut().isEmpty()) {
      // The portable form gives the same text on every platform and in every language. shortcut()
      // is the first key only; a second one, such as the keypad's Enter for the build entry, does
      // not show here.
      labels << action->text().remove(QLatin1Char('&')) + QLatin1Char('\t') +
                    action->shortcut().toString(QKeySequence::PortableText);
    } else {
      labels << action->text().remove(QLatin1Char('&'));
    }
  }
  return labels;
}

TEST_F(MenuBarTest, FiveCascadesWithTheirEntriesInOrder) {
  // One of the two switches is turned off before the bar is built, so that the expected list below
  // holds both a set and an empty check mark.
  state_.links.show_whatsapp_link = false;
  QMenuBar& bar = build();
  EXPECT_EQ(window().menuBar(), &bar);
  QStringList cascades;
  for (QAction* action : bar.actions()) {
    cascades << action->text().remove(QLatin1Char('&'));
  }
  EXPECT_EQ(cascades, (QStringList{q("فایل"), q("آپدیت"), q("راهنما"), q("تم"), q("اشتراک")}));
  EXPECT_EQ(
      labels_of(cascade(bar, 0)),
      (QStringList{q("🚀 ساخت پوشه و دانلود\tCtrl+Return"), q("⏹ توقف\tEsc"),
                   q("🗑 پاک کردن لاگ\tCtrl+L"), q("-"), q("📜 تاریخچه فیلمها\tCtrl+H"),
                   q("🔑 تنظیمات TMDB"), q("-"), q("خروج\tCtrl+Q")}));
  EXPECT_EQ(labels_of(cascade(bar, 1)),
            (QStringList{q("🔍 بررسی آپدیت جدید"), q("📥 دانلود دستی"), q("📋 وضعیت آپدیت")}));
  EXPECT_EQ(labels_of(cascade(bar, 2)), (QStringList{q("درباره برنامه"), q("راهنما\tF1")}));
  EXPECT_EQ(labels_of(cascade(bar, 3)), (QStringList{q("تم روشن (Minty)"), q("تم دارک (Darkly)")}));
  EXPECT_EQ(labels_of(cascade(bar, 4)),
            (QStringList{q("[x] نمایش لینک کانال تلگرام"), q("[ ] نمایش لینک گروه واتساپ"), q("-"),
                         q("ویرایش لینک کانال تلگرام\u2026"), q("ویرایش لینک گروه واتساپ\u2026"),
                         q("-"), q("📄 کپی لینک کانال تلگرام"), q("🔗 باز کردن کانال تلگرام"), q("-"),
                         q("📄 کپی لینک گروه واتساپ"), q("🔗 باز کردن گروه واتساپ"), q("-"),
                         q("⚙️ تنظیمات کانال تلگرام\u2026")}));
  EXPECT_FALSE(entry(bar, 1, 0).isEnabled()) << "no update services, no check";
  EXPECT_TRUE(entry(bar, 1, 1).isEnabled());
}

TEST_F(MenuBarTest, CheckEntriesStoreTheirSwitchAndKeepOtherSettings) {
  std::filesystem::create_directories(app_.app_data_dir());
  // The "extra" key means nothing to the menu. It stands for settings of others, which must
  // survive when one switch is written back.
  reelnest::test::write_text(app_.app_data_dir() / "user_settings.json",
                             "{\"extra\": [1, 2], \"show_telegram_link\": true}");
  state_.links.show_telegram_link = true;
  QMenuBar& bar = build();
  entry(bar, 4, 0).trigger();
  EXPECT_FALSE(state_.links.show_telegram_link);
  store::Json stored = settings_file();
  EXPECT_EQ(stored["show_telegram_link"], false);
  EXPECT_EQ(stored["extra"], store::Json::parse("[1, 2]"));
  // Two triggers bring the switch back to where it began. The file had no such key before, so
  // finding true there shows that the entry added it.
  entry(bar, 4, 1).trigger();
  entry(bar, 4, 1).trigger();
  EXPECT_TRUE(state_.links.show_whatsapp_link);
  EXPECT_EQ(settings_file()["show_whatsapp_link"], true);
}

TEST_F(MenuBarTest, CopyAndOpenEntriesUseTheLinksAndDoNothingForAnEmptyOne) {
  UrlRecorder browser;
  state_.links.telegram_channel_link = "https://t.me/reelnest_channel";
  state_.links.whatsapp_group_link = "";
  QMenuBar& bar = build();
  QApplication::clipboard()->setText(QStringLiteral("before"));
  entry(bar, 4, 6).trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("https://t.me/reelnest_channel"));
  entry(bar, 4, 7).trigger();
  entry(bar, 4, 9).trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("https://t.me/reelnest_channel"))
      << "an empty link leaves the clipboard alone";
  entry(bar, 4, 10).trigger();
  // Three open entries are triggered in this test, but two addresses are recorded: the empty
  // WhatsApp link leaves no trace. The manual download address is the site_url set in build()
  // followed by "/reelnest".
  entry(bar, 1, 1).trigger();
  EXPECT_EQ(browser.opened(), (QStringList{QStringLiteral("https://t.me/reelnest_channel"),
                                           QStringLiteral("https://reelnest.example/reelnest")}));
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(MenuBarTest, TheEditEntryOpensTheLinkDialogAndTheHelpEntriesTheirWindows) {
  QMenuBar& bar = build();
  // trigger() returns while the dialog is still open, which is why it can be found, checked and
  // closed from here.
  entry(bar, 4, 3).trigger();
  auto* dialog = window().findChild<QDialog*>(QStringLiteral("link_dialog"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), q("ویرایش لینک کانال تلگرام"));
  dialog->close();
  entry(bar, 2, 0).trigger();
  entry(bar, 2, 1).trigger();
  EXPECT_NE(window().findChild<QDialog*>(QStringLiteral("about_window")), nullptr);
  EXPECT_NE(window().findChild<QDialog*>(QStringLiteral("help_window")), nullptr);
  for (QDialog* open : window().findChildren<QDialog*>()) {
    open->close();
  }
}

TEST_F(MenuBarTest, TheHistoryEntryOpensTheHistoryOrSaysItIsEmpty) {
  QMenuBar& bar = build();
  entry(bar, 0, 4).trigger();
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text, q("هیچ فیلمی در تاریخچه ثبت نشده است."));
}

TEST_F(MenuBarTest, TheUpdateEntriesReachTheUpdateServer) {
  reelnest::test::FakeHttpServer server;
  reelnest::test::FakeRoute version;
  // The same version as the main window's version label shows, so the check finds nothing newer
  // and reports no update.
  version.body = "6.5.2";
  version.content_type = "text/plain";
  server.serve("/version.txt", version);
  settings_.update_url = server.base_url();
  // An empty proxy makes the request go straight to the local server.
  settings_.proxy.clear();
  // Declared before the bar is built and alive until the end of the test, because the bar holds
  // only its address while the jobs run.
  const update::UpdateServices updates{app_.context(), settings_, window().ui(),
                                       update::InstallTarget::running_program()};
  QMenuBar& bar = build(&updates);
  ASSERT_TRUE(entry(bar, 1, 0).isEnabled());
  entry(bar, 1, 0).trigger();
  EXPECT_FALSE(entry(bar, 1, 0).isEnabled()) << "one check at a time";
  EXPECT_FALSE(entry(bar, 1, 2).isEnabled());
  ASSERT_TRUE(wait_for_jobs());
  EXPECT_EQ(server.request_count("/version.txt"), 1);
  ASSERT_TRUE(entry(bar, 1, 2).isEnabled());
  // The status entry works through a job as well, so its dialog is there only after the second
  // wait.
  entry(bar, 1, 2).trigger();
  ASSERT_TRUE(wait_for_jobs());
  ASSERT_FALSE(dialogs_.shown().empty()) << "the status entry reports";
  EXPECT_EQ(dialogs_.shown().back().kind, QStringLiteral("info"));
}

// The letter after "&" in an entry's label, or nothing.
QChar mnemonic_of(const QAction& action) {
  const qsizetype at = action.text().indexOf(QLatin1Char('&'));
  // The second condition covers a "&" at the very end, which has no letter after it. Both that
  // case and a label without "&" give a null QChar, which the caller reports as a missing
  // mnemonic.
  return at >= 0 && at + 1 < action.text().size() ? action.text()[at + 1] : QChar();
}

// Every entry of `actions` has a mnemonic of its own among them.
void expect_own_mnemonics(const QList<QAction*>& actions, const QString& where) {
  // The list starts empty for each call, so a letter must be unique within one menu or the bar but
  // may come back in another menu.
  QList<QChar> seen;
  for (const QAction* action : actions) {
    if (action->isSeparator()) {
      continue;
    }
    const QChar letter = mnemonic_of(*action);
    EXPECT_FALSE(letter.isNull()) << where.toStdString() << ": " << action->text().toStdString();
    EXPECT_FALSE(seen.contains(letter))
        << where.toStdString() << ": " << action->text().toStdString();
    seen << letter;
  }
}

TEST_F(MenuBarTest, TheBarRunsRightToLeftAndEveryEntryHasItsOwnMnemonic) {
  QMenuBar& bar = build();
  // The positions compared below are those of the laid-out bar, so the window is shown first.
  window().show();
  EXPECT_EQ(bar.layoutDirection(), Qt::RightToLeft);
  const QList<QAction*> cascades = bar.actions();
  EXPECT_GT(bar.actionGeometry(cascades.first()).x(), bar.actionGeometry(cascades.last()).x())
      << "\"فایل\" stands at the right edge";
  expect_own_mnemonics(cascades, QStringLiteral("bar"));
  for (QAction* cascade : cascades) {
    EXPECT_EQ(cascade->menu()->layoutDirection(), Qt::RightToLeft);
    expect_own_mnemonics(cascade->menu()->actions(), cascade->text());
  }
}

TEST_F(MenuBarTest, TheRunsKeysWorkInTheWholeWindowAndOnlyWhenTheirButtonWould) {
  QMenuBar& bar = build();
  QAction& build_entry = entry(bar, 0, 0);
  QAction& stop_entry = entry(bar, 0, 1);
  QAction& clear_entry = entry(bar, 0, 2);
  for (QAction* action : {&build_entry, &stop_entry, &clear_entry}) {
    // The actions belong to the window itself and not only to their menu, so the keys work
    // wherever the focus is in it.
    EXPECT_TRUE(window().actions().contains(action)) << action->text().toStdString();
    EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
  }
  EXPECT_TRUE(build_entry.shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Enter)))
      << "the keypad's Enter too";
  EXPECT_TRUE(build_entry.isEnabled());
  EXPECT_FALSE(stop_entry.isEnabled()) << "nothing runs: Esc stops nothing";

  // A line is put in the log first. Afterwards the message about the clearing is the only one
  // left, so it is written after the old text is gone.
  window().log_message(std::string_view("خط"));
  clear_entry.trigger();
  EXPECT_EQ(log_lines(), QStringList{q("[15:09:26] لاگ پاک شد")});

  // While a run goes on (the runner says so), build waits and stop is there.
  emit window().jobs().started();
  // The signals are emitted by hand and no job runs, so this tests only how the entries follow the
  // runner.
  EXPECT_FALSE(build_entry.isEnabled());
  EXPECT_TRUE(stop_entry.isEnabled());
  emit window().jobs().finished();
  EXPECT_TRUE(build_entry.isEnabled());
  EXPECT_FALSE(stop_entry.isEnabled());
}

}  // namespace
}  // namespace reelnest::gui::test
