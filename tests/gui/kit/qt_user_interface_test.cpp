/*
 * Drives the window through base::UserInterface and reads the result back from the real widgets
 * and the scripted dialog provider. Boxes and questions are checked in the provider's record; log,
 * labels and title are compared as text; the progress bar and the download window are watched over
 * time. The waits matter: posted calls and later animation steps happen only while the event loop
 * runs.
 */
#include <QLabel>
#include <QProgressBar>

#include "gui/kit/download_progress_window.h"
#include "gui/kit/rounded_progress_bar.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

using QtUserInterfaceTest = WindowTest;

TEST_F(QtUserInterfaceTest, BoxesAndQuestionsGoThroughTheDialogProvider) {
  base::UserInterface& ui = window().ui();
  ui.show_info("موفق", "دانلود کامل شد");
  ui.show_warning("هشدار", "w");
  ui.show_error("خطا", "e");
  // Answers are queued before the questions and used up in order: the first question gets true,
  // the second false.
  dialogs_.answer_next(true);
  dialogs_.answer_next(false);
  EXPECT_TRUE(ui.ask_yes_no("فیلم تکراری", "?"));
  EXPECT_FALSE(ui.ask_yes_no("فیلم تکراری", "?"));
  const auto& shown = dialogs_.shown();
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0].kind, q("info"));
  EXPECT_EQ(shown[0].title, q("موفق"));
  EXPECT_EQ(shown[0].text, q("دانلود کامل شد"));
  EXPECT_EQ(shown[1].kind, q("warning"));
  EXPECT_EQ(shown[2].kind, q("error"));
  EXPECT_EQ(shown[3].kind, q("question"));
}

TEST_F(QtUserInterfaceTest, DrivesTheWindowsLogLabelsAndTitle) {
  base::UserInterface& ui = window().ui();
  ui.log_message("در حال پردازش لینک");
  EXPECT_EQ(log_lines(), QStringList{q("[15:09:26] در حال پردازش لینک")});
  ui.show_save_location(app_.root() / "فیلمها");
  EXPECT_EQ(find<QLabel>("folder_path_label").text(),
            q("مسیر ذخیره: \u2066") + QString::fromStdString((app_.root() / "فیلمها").string()) +
                q("\u2069"));
  ui.set_window_title("Reelnest 🎬 🔄");
  EXPECT_EQ(window().windowTitle(), q("Reelnest 🎬 🔄"));

  bool ran = false;
  ui.post_to_event_loop([&ran] { ran = true; });
  EXPECT_FALSE(ran) << "only once the current operation returns to the loop";
  wait_for(10);
  EXPECT_TRUE(ran);
}

TEST_F(QtUserInterfaceTest, TheBarAnimatesItselfWithoutKeepingTheCaller) {
  window().show();
  RoundedProgressBar& bar = window().progress_bar();
  base::UserInterface& ui = window().ui();
  ui.progress_bar().configure(4, 2);
  // From 2 to 3 in 20 steps is 0.05 a step; the first is drawn inside the call, hence 2.05 before
  // any wait.
  ui.progress_bar().animate_to(3, std::chrono::milliseconds(600));
  EXPECT_EQ(bar.get(), 3) << "the value is the target at once, the caller goes on";
  EXPECT_DOUBLE_EQ(bar.shown_value(), 2.05) << "the first of 20 steps";
  EXPECT_TRUE(bar.animating());
  wait_for(150);
  EXPECT_GT(bar.shown_value(), 2.05);
  EXPECT_LT(bar.shown_value(), 3);
  // Waits about 3 seconds at most for a 600 ms animation, so a slow machine passes and a stuck bar
  // fails below instead of hanging.
  for (int i = 0; i < 300 && bar.animating(); ++i) {
    wait_for(10);
  }
  EXPECT_FALSE(bar.animating());
  EXPECT_EQ(bar.shown_value(), 3);
  EXPECT_EQ(bar.maximum(), 4);

  // A newer animation starts where the bar is drawn; a set() ends any animation at once.
  bar.animate_to(4, std::chrono::milliseconds(1000));
  wait_for(150);
  const double midway = bar.shown_value();
  EXPECT_GT(midway, 3);
  bar.animate_to(1, std::chrono::milliseconds(1000));
  // One twentieth of the way from the drawn value to 1: from 3.2 it would be 3.2 - 2.2 / 20 =
  // 3.09. Starting from the old target 4 would give 3.85.
  EXPECT_DOUBLE_EQ(bar.shown_value(), midway - (midway - 1) / 20);
  bar.set(2);
  EXPECT_FALSE(bar.animating());
  // Long enough for the ended animation to move the bar off 2, had it still been running.
  wait_for(150);
  EXPECT_EQ(bar.shown_value(), 2);
}

TEST_F(QtUserInterfaceTest, DownloadWindowFollowsProgressUntilTheUserClosesIt) {
  window().show();
  auto handle =
      window().ui().open_download_progress_window("دانلود آپدیت", "📥 دانلود آپدیت در حال انجام...");
  auto* dialog = window().findChild<DownloadProgressDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), q("دانلود آپدیت"));
  EXPECT_EQ(dialog->size(), QSize(400, 150));
  EXPECT_TRUE(dialog->isModal());
  EXPECT_EQ(dialog->percentage_label().text(), q("0%"));

  handle->show_progress(42.4, "42.4%", "سرعت: 10.0 KB/s");
  EXPECT_EQ(dialog->bar().value(), 42);
  EXPECT_EQ(dialog->percentage_label().text(), q("42.4%"));
  handle->show_progress(50, "50.0%", std::nullopt);
  EXPECT_EQ(dialog->speed_label().text(), q("سرعت: 10.0 KB/s")) << "kept";

  // The user's close leaves the handle alive, so the caller learns of it from the exception at its
  // next progress report.
  dialog->close();
  wait_for(10);
  EXPECT_THROW(handle->show_progress(60, "60.0%", std::nullopt), std::runtime_error);
  handle.reset();
  EXPECT_EQ(window().findChild<DownloadProgressDialog*>(), nullptr);

  window().ui().open_download_progress_window("t", "h").reset();
  EXPECT_EQ(window().findChild<DownloadProgressDialog*>(), nullptr) << "the handle closes it";
}

}  // namespace
}  // namespace reelnest::gui::test
