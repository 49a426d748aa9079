/*
 * Checks that the installed Qt translation turns a line edit's standard context menu Persian while
 * the application's layout stays left to right.
 */
#include "gui/kit/qt_translation.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>

#include "gui/kit/text_direction.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

TEST(QtTranslation, TheStandardContextMenuSpeaksPersian) {
  // Held to the end of the test: a QTranslator removes itself from the application when destroyed,
  // and the menu would be English again.
  const std::unique_ptr<QTranslator> translation = install_qt_translation();
  ASSERT_NE(translation, nullptr) << "qtbase_fa.qm is missing (qt6-translations-l10n)";
  QLineEdit entry;
  entry.setText(QStringLiteral("tt0111161"));
  entry.selectAll();
  const std::unique_ptr<QMenu> menu(entry.createStandardContextMenu());
  QStringList english;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator() && !is_persian(action->text())) {
      english << action->text();
    }
  }
  EXPECT_EQ(english, QStringList{});
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight)
      << "the cards keep their places; each Persian text runs right to left itself";
}

}  // namespace
}  // namespace reelnest::gui::test
