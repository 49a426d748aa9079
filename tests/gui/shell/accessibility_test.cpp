/*
 * Checks what assistive technology is told about the windows: that text entries and lists carry a
 * name, and that the progress bar reports its role and share. The first test gathers nameless
 * widgets from the main window and from four dialogs opened over it. The second asks Qt's
 * accessibility layer about the bar, as a screen reader would.
 */
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "core/store/json_text.h"
#include "gui/kit/rounded_progress_bar.h"
#include "gui/sharing/link_dialogs.h"
#include "gui/sharing/share_window.h"
#include "gui/store/history_window.h"
#include "gui/telegram/telegram_settings_dialog.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

// The text entries and lists of `window` that carry no accessible name.
QStringList nameless_entries(QWidget& window) {
  QStringList nameless;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    const bool entry = qobject_cast<QLineEdit*>(widget) != nullptr ||
                       qobject_cast<QPlainTextEdit*>(widget) != nullptr ||
                       qobject_cast<QListWidget*>(widget) != nullptr;
    // The search also reaches dialogs that are children of `window`; comparing window() leaves
    // their entries out, so each window answers for its own.
    if (entry && widget->window() == &window && widget->accessibleName().isEmpty()) {
      // The object name tells which widget failed. One without an object name still adds an empty
      // string, so the list is not empty and the check fails.
      nameless << widget->objectName();
    }
  }
  return nameless;
}

using AccessibilityTest = WindowTest;

TEST_F(AccessibilityTest, EveryEntryHasAnAccessibleNameInEveryWindow) {
  EXPECT_EQ(nameless_entries(window()), QStringList{});
  std::filesystem::create_directories(app_.app_data_dir());
  reelnest::test::write_text(app_.app_data_dir() / "film_history.json",
                             R"([{"title_fa": "آغاز", "imdb_code": "tt1375666"}])");
  // Without a last title the share window would not open and its pointer would be null.
  state_.last_movie_info = store::Json::parse(
      R"({"info_dict": {"عنوان": "ماتریکس"}, "media_type": "movie", "title_en": "The Matrix"})");
  // All four are opened while this array is built, before the first is checked, and each is closed
  // in its turn in the loop.
  const std::pair<const char*, QDialog*> windows[] = {
      {"telegram settings", edit_telegram_channel_settings(window(), dialogs_, app_.context())},
      {"channel link",
       edit_telegram_channel_link(window(), dialogs_, app_.context(), state_.links)},
      {"share", show_movie_info_window(window(), dialogs_, state_, nullptr)},
      {"history", show_history_window({window(), dialogs_, app_.context(), window().link_list()})},
  };
  for (const auto& [name, dialog] : windows) {
    ASSERT_NE(dialog, nullptr) << name;
    EXPECT_EQ(nameless_entries(*dialog), QStringList{}) << name;
    dialog->close();
  }
}

TEST_F(AccessibilityTest, TheProgressBarIsAProgressBarWithItsShare) {
  RoundedProgressBar& bar = window().progress_bar();
  // A total of 200 with 50 done gives 50 / 200 = 25%. The interface must report 25 out of 100, not
  // the raw 50 out of 200.
  bar.configure(200.0, 50.0);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&bar);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::ProgressBar);
  EXPECT_FALSE(face->text(QAccessible::Name).isEmpty());
  QAccessibleValueInterface* value = face->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 25.0);
  EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), 100.0);
  EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("25%"));
}

}  // namespace
}  // namespace reelnest::gui::test
