/*
 * Reads the log pane as lines; an empty pane gives no lines, where split would return one empty
 * string.
 */
#include "window_fixture.h"

#include <QPlainTextEdit>

namespace reelnest::gui::test {

QStringList WindowTest::log_lines() {
  const QString text = find<QPlainTextEdit>("text_log").toPlainText();
  return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
}

}  // namespace reelnest::gui::test
