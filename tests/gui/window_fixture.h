#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <memory>

#include "core/app/app_state.h"
#include "gui/shell/main_window.h"
#include "scripted_dialogs.h"
#include "support/test_app.h"

namespace reelnest::gui::test {

inline QString q(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// `text` without the isolates (U+2066–U+2069) that place its Latin runs: the words as read.
QString without_isolates(QString text);

// Lets the event loop run for `milliseconds`.
inline void wait_for(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

// Lets the event loop run until `done` answers true, for at most `milliseconds`; answers `done`.
// A fixed wait is not enough on a loaded machine: the loop may not run again before it ends.
template <typename Done>
bool wait_until(Done done, int milliseconds = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() >= milliseconds) {
      return done();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// A main window on a test application data directory with scripted dialogs.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest() : window_(std::make_unique<MainWindow>(app_.context(), state_, dialogs_)) {}

  MainWindow& window() { return *window_; }

  template <typename Widget>
  Widget& find(const char* name) {
    auto* widget = window_->findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
      throw std::runtime_error(std::string("no widget named ") + name);
    }
    return *widget;
  }

  // The operation log's lines, without the isolates that place Latin runs in them.
  QStringList log_lines();
  // Lets the event loop run until the window's jobs have all ended (and what they reported has
  // arrived); false when they are still running after `milliseconds`.
  bool wait_for_jobs(int milliseconds = 60000);

  reelnest::test::TestApp app_;
  app::AppState state_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace reelnest::gui::test
