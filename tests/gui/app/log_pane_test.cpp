/*
 * Checks how log lines are stamped, counted and shown, and when writing one lets waiting work run.
 * Posted events serve as the probe for that, since they stay queued until something processes
 * them. Time comes from a fake clock that stands still until a test advances it, so the stamps are
 * exact. The last test builds a pane without a window to see what a failed line does.
 */
#include "gui/app/log_pane.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "support/fake_clock.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

// Counts the posted events it receives: they arrive only when idle tasks are processed.
class PostedEventCounter : public QObject {
 public:
  int received = 0;

 protected:
  bool event(QEvent* event) override {
    // Only the test's own event type is counted; Qt's events go on to the base class.
    if (event->type() == QEvent::User) {
      ++received;
      return true;
    }
    return QObject::event(event);
  }
};

using LogPaneTest = WindowTest;

TEST_F(LogPaneTest, EveryThirdLineOfTheRunProcessesPendingWorkAlsoAcrossAClear) {
  PostedEventCounter counter;
  std::vector<int> delivered_after_line;
  for (int line = 1; line <= 7; ++line) {
    // Posted and not sent: a sent event would arrive at once and prove nothing about the line.
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    if (line == 4) {
      find<QPushButton>("clear_log_button").click();  // line 4 is "لاگ پاک شد"
    } else {
      window().log_message(std::string_view("خط"));
    }
    delivered_after_line.push_back(counter.received);
  }
  // Lines 3 and 6 flush (delivering everything posted so far); the others leave it waiting.
  EXPECT_EQ(delivered_after_line, (std::vector<int>{0, 0, 3, 3, 3, 6, 6}));
  QCoreApplication::removePostedEvents(&counter);
}

TEST_F(LogPaneTest, LinesAreTimeStampedAndTheClearLeavesOneLine) {
  window().log_message(std::string_view("یک"));
  // Ten hours after 15:09:26 is 25:09:26, which wraps past midnight to 01:09:26.
  app_.clock().advance(std::chrono::hours(10));
  window().log_message(std::string_view("two"));
  EXPECT_EQ(log_lines(), (QStringList{q("[15:09:26] یک"), q("[01:09:26] two")}));
  EXPECT_TRUE(find<QPlainTextEdit>("text_log").isReadOnly());

  window().operation_log().clear_log();
  EXPECT_EQ(log_lines(), QStringList{q("[01:09:26] لاگ پاک شد")});
  // Two messages and the line the clear writes make three, though only one is visible.
  EXPECT_EQ(window().operation_log().line_count(), 3u) << "the counter is not reset";
}

TEST_F(LogPaneTest, ANewLineScrollsToTheEnd) {
  window().show();
  auto& pane = find<QPlainTextEdit>("text_log");
  for (int i = 0; i < 60; ++i) {
    window().log_message(std::string_view("line"));
  }
  wait_for(10);
  // Without a scroll range the next check would compare 0 with 0 and pass for nothing.
  EXPECT_GT(pane.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(pane.verticalScrollBar()->value(), pane.verticalScrollBar()->maximum());
}

TEST(LogPaneWithoutPane, ALineWithNowhereToGoReachesTheConsoleOnly) {
  reelnest::test::FakeClock clock;
  LogPane pane(clock, [] { ADD_FAILURE() << "no idle processing for a failed line"; });
  ::testing::internal::CaptureStderr();
  // Three tries, because a third counted line would call the idle function, which fails the test.
  for (int i = 0; i < 3; ++i) {
    pane.log_message(std::string_view("x"));
  }
  const std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("خطا در لاگ: "), std::string::npos) << console;
  // A line that could not be shown is not counted, which is why the third try stays below the
  // threshold.
  EXPECT_EQ(pane.line_count(), 0u);
}

}  // namespace
}  // namespace reelnest::gui::test
