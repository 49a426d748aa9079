/*
 * Checks that the window's log writes stamped lines to its text pane without running the event
 * loop, keeps the newest line in view, and falls back to stderr when a LogPane has no pane. The
 * window tests use the fixture's fake clock, which starts at 15:09:26, so stamps can be compared
 * exactly.
 */
#include "gui/kit/log_pane.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "support/fake_clock.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

// Counts the posted events it receives: they arrive only when the event loop runs.
class PostedEventCounter : public QObject {
 public:
  int received = 0;

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) {
      ++received;
      return true;
    }
    return QObject::event(event);
  }
};

using LogPaneTest = WindowTest;

TEST_F(LogPaneTest, ALineNeverRunsTheEventLoop) {
  PostedEventCounter counter;
  for (int line = 1; line <= 7; ++line) {
    // Each round leaves one more event waiting, so a log line or a clear that ran the loop even
    // once would make the count non-zero.
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    if (line == 4) {
      find<QPushButton>("clear_log_button").click();
    } else {
      window().log_message(std::string_view("خط"));
    }
  }
  EXPECT_EQ(counter.received, 0) << "nothing posted is handled from inside a log line";
  QCoreApplication::removePostedEvents(&counter);
}

TEST_F(LogPaneTest, LinesAreTimeStampedAndTheClearLeavesOneLine) {
  window().log_message(std::string_view("یک"));
  app_.clock().advance(std::chrono::hours(10));
  window().log_message(std::string_view("two"));
  // 15:09:26 plus 10 hours passes midnight, so the second stamp wraps to 01:09:26; the first keeps
  // the time it was written.
  EXPECT_EQ(log_lines(), (QStringList{q("[15:09:26] یک"), q("[01:09:26] two")}));
  EXPECT_TRUE(find<QPlainTextEdit>("text_log").isReadOnly());

  window().operation_log().clear_log();
  EXPECT_EQ(log_lines(), QStringList{q("[01:09:26] لاگ پاک شد")});
}

TEST_F(LogPaneTest, ANewLineScrollsToTheEnd) {
  window().show();
  auto& pane = find<QPlainTextEdit>("text_log");
  for (int i = 0; i < 60; ++i) {
    window().log_message(std::string_view("line"));
  }
  wait_for(10);
  // Without overflow the maximum would be 0 and the next check would pass on 0 == 0.
  EXPECT_GT(pane.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(pane.verticalScrollBar()->value(), pane.verticalScrollBar()->maximum());
}

TEST(LogPaneWithoutPane, ALineWithNowhereToGoReachesTheConsoleOnly) {
  reelnest::test::FakeClock clock;
  LogPane pane(clock);
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) {
    pane.log_message(std::string_view("x"));
  }
  const std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("خطا در لاگ: "), std::string::npos) << console;
}

}  // namespace
}  // namespace reelnest::gui::test
