#include "window_fixture.h"

#include <QPlainTextEdit>
#include <QRegularExpression>

#include "gui/kit/job_runner.h"

namespace reelnest::gui::test {

QString without_isolates(QString text) {
  return text.remove(QRegularExpression(QStringLiteral("[\u2066-\u2069]")));
}

QStringList WindowTest::log_lines() {
  // The isolates around Latin runs only place them; the log's tests read the words.
  const QString text = without_isolates(find<QPlainTextEdit>("text_log").toPlainText());
  return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
}

bool WindowTest::wait_for_jobs(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (window_->jobs().job_count() > 0) {
    if (timer.elapsed() > milliseconds) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

}  // namespace reelnest::gui::test
