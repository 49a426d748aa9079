/*
 * Checks how background jobs and the window work together: stopping a run, refusing a second one,
 * closing during one, and carrying a job's messages and questions to the GUI thread in order. Jobs
 * run on another thread while the test handles events, so results that a job writes into the
 * test's variables are atomic. Timing is steered by slowed images and by waiting for a certain log
 * line before a button is clicked. Answers to boxes are queued before the box can open.
 */
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <thread>

#include "build_window_fixture.h"
#include "core/base/utf8_path.h"
#include "gui/batch/direct_download_card.h"
#include "gui/kit/box_queue.h"
#include "gui/kit/download_progress_window.h"
#include "gui/kit/job_runner.h"
#include "gui/kit/rounded_progress_bar.h"

namespace reelnest::gui::test {
namespace {

using BatchWorkerTest = BuildWindowTest;

// The controls a run disables, by name.
const char* const RUN_CONTROLS[] = {"urls_section",   "save_card",    "custom_poster_card",
                                    "custom_dl_card", "trailer_card", "icon_card",
                                    "dubsub_card",    "build_button", "share_button"};

// Counts lines, not occurrences: a line holding the text twice counts once.
int count_lines_containing(const QStringList& lines, const QString& text) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const QString& l) { return l.contains(text); }));
}

TEST_F(BatchWorkerTest, TheStopButtonEndsTheRunAfterTheTitleInProgress) {
  // Slow images keep each title in progress long enough for the stop click to land in the middle
  // of the second one.
  tmdb_.delay_images(std::chrono::milliseconds(300));
  set_links({GOONIES, MATRIX, BREAKING_BAD});
  EXPECT_FALSE(window().stop_button().isEnabled()) << "nothing to stop yet";
  window().build_button().click();

  // No event has been handled since the click, so these checks also prove that the controls are
  // switched over inside the click itself.
  EXPECT_TRUE(window().stop_button().isEnabled());
  for (const char* name : RUN_CONTROLS) {
    EXPECT_FALSE(find<QWidget>(name).isEnabled()) << name;
  }
  EXPECT_FALSE(window().direct_download_card().download_internal_button().isEnabled());
  EXPECT_FALSE(window().direct_download_card().download_idm_button().isEnabled());

  // This line marks the start of the second title. Stopping earlier could end the run after the
  // first title and change the counts below.
  ASSERT_TRUE(wait_for_line(q("در حال ساخت پوشه: The Matrix")));
  window().stop_button().click();
  ASSERT_TRUE(wait_for_jobs());

  const QStringList lines = log_lines();
  EXPECT_TRUE(lines.last().endsWith(q("🗑 پوستر کاستوم ریست شد")));
  // The stop message is the last line but one, because the poster reset is logged after it. The
  // Matrix was in progress and isn't counted as built, hence 1 of 3, although its folder exists
  // and makes the folder count 2.
  EXPECT_TRUE(lines[lines.size() - 2].endsWith(
      q("⏹ عملیات متوقف شد: 1 از 3 فیلم ساخته شد")));
  EXPECT_EQ(count_lines_containing(lines, q("عملیات با موفقیت انجام شد.")), 0);
  EXPECT_EQ(count_lines_containing(lines, q("tt0903747")), 0) << "the third title never started";
  std::vector<std::string> folders;
  for (const auto& entry : std::filesystem::directory_iterator(target_)) {
    folders.push_back(base::utf8_of(entry.path().filename()));
  }
  EXPECT_EQ(folders.size(), 2u);

  // Everything comes back, however the run ended.
  EXPECT_FALSE(window().stop_button().isEnabled());
  for (const char* name : RUN_CONTROLS) {
    EXPECT_TRUE(find<QWidget>(name).isEnabled()) << name;
  }
}

TEST_F(BatchWorkerTest, ASecondClickCanNeverStartASecondRun) {
  set_links({GOONIES});
  window().build_button().click();
  window().build_button().click();
  // Calls save_movies directly, so the disabled button can't be what holds this run back;
  // save_movies has to refuse by itself.
  start_build();  // even around the button
  ASSERT_TRUE(wait_for_jobs());
  const QStringList lines = log_lines();
  EXPECT_EQ(count_lines_containing(lines, q("عملیات با موفقیت انجام شد.")), 1);
  EXPECT_EQ(count_lines_containing(lines, q("(همان اجرا)")), 0);
  EXPECT_EQ(count_lines_containing(lines, q("در حال پردازش لینک")), 1);
  // The bar stands at 1, for the single title of the single run.
  EXPECT_EQ(window().progress_bar().get(), 1);
}

TEST_F(BatchWorkerTest, ClosingDuringARunAsksAndYesStopsItBeforeTheWindowCloses) {
  tmdb_.delay_images(std::chrono::milliseconds(300));
  window().show();

  // No: the run goes on to its end and the window stays.
  set_links({GOONIES});
  window().build_button().click();
  // close() asks its question before it returns, so the answer has to be waiting by then.
  dialogs_.answer_next(false);
  EXPECT_FALSE(window().close());
  ASSERT_FALSE(dialogs_.shown().empty());
  EXPECT_EQ(dialogs_.shown().back().text,
            q("عملیاتی در حال انجام است. متوقف شود و برنامه بسته شود؟"));
  ASSERT_TRUE(wait_for_jobs());
  EXPECT_TRUE(window().isVisible());
  EXPECT_TRUE(logged(q("عملیات با موفقیت انجام شد.")));

  // Yes: the run stops at its next safe point, then the window closes.
  set_links({MATRIX, BREAKING_BAD});
  window().build_button().click();
  ASSERT_TRUE(wait_for_line(q("در حال ساخت پوشه: The Matrix")));
  dialogs_.answer_next(true);
  // Even after a yes this call returns false: the close is put off, and the window goes away by
  // itself once the run has ended.
  EXPECT_FALSE(window().close()) << "not before the run has ended";
  EXPECT_TRUE(window().isVisible());
  ASSERT_TRUE(wait_for_jobs());
  EXPECT_FALSE(window().isVisible());
  // The Matrix was still in progress when the stop came, so it isn't counted: 0 of 2.
  EXPECT_TRUE(logged(q("⏹ عملیات متوقف شد: 0 از 2 فیلم ساخته شد")));
  EXPECT_FALSE(logged(q("Breaking Bad")));
  // Without a run the window closes without a question.
  const auto questions = dialogs_.shown().size();
  window().show();
  EXPECT_TRUE(window().close());
  EXPECT_EQ(dialogs_.shown().size(), questions);
}

TEST_F(BatchWorkerTest, WhatAJobReportsReachesTheWindowInTheOrderItWasMade) {
  dialogs_.answer_next(true);
  // Written on the job's thread and read here after the job has ended.
  std::atomic<bool> answer{false};
  window().jobs().start([&answer](base::UserInterface& ui) {
    ui.progress_bar().configure(400, 0);
    for (int i = 0; i < 400; ++i) {
      ui.log_message("line " + std::to_string(i));
      ui.progress_bar().set(i + 1);
      if (i == 150) {
        // The job needs the answer to go on, so it halts here until the GUI thread has shown the
        // question. Messages made before and after this point must still come out in one unbroken
        // order.
        answer = ui.ask_yes_no("q", "after line 150");
      }
      // True for 0, 50, 100 and so on up to 350, the last multiple below 400, which is why the
      // label checked at the end names folder 350.
      if (i % 50 == 0) {
        ui.show_save_location("folder " + std::to_string(i));
      }
    }
    ui.show_info("done", "after every line");
  });
  ASSERT_TRUE(wait_for_jobs());

  QStringList expected;
  for (int i = 0; i < 400; ++i) {
    expected.push_back(q("line ") + QString::number(i));
  }
  QStringList lines = log_lines();
  for (QString& line : lines) {
    // The time stamp takes 1 + 8 + 1 + 1 = 11 characters: bracket, time, bracket, space.
    line = line.mid(11);  // "[HH:MM:SS] "
  }
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(answer) << "the question's answer reached the job";
  ASSERT_EQ(dialogs_.shown().size(), 2u);
  EXPECT_EQ(dialogs_.shown()[0].kind, q("question"));
  EXPECT_EQ(dialogs_.shown()[1].title, q("done"));
  EXPECT_EQ(window().progress_bar().get(), 400);
  // The two invisible characters isolate the path as left-to-right text inside the right-to-left
  // label.
  EXPECT_EQ(find<QLabel>("folder_path_label").text(), q("مسیر ذخیره: \u2066folder 350\u2069"));
}

TEST_F(BatchWorkerTest, ABoxAskedForWhileAnotherIsOpenWaitsUntilItCloses) {
  BoxQueue boxes;
  std::vector<std::string> order;
  boxes.show(
      [&] {
        // While the first box is open, its event loop brings the second request.
        QTimer::singleShot(0, [&] {
          // Returns at once, because the first box is still open: "second asked" is noted before
          // "first closed". The second box opens after the first one's answer has been handed
          // over, and still before the outer show() returns, so the order can be checked straight
          // away.
          boxes.show(
              [&] {
                order.push_back("second shown");
                return true;
              },
              [&](bool) { order.push_back("second answered"); });
          order.push_back("second asked");
        });
        QEventLoop open_box;
        // Stands in for the user closing the box, late enough for the zero-length timer to have
        // fired first.
        QTimer::singleShot(30, &open_box, &QEventLoop::quit);
        open_box.exec();
        order.push_back("first closed");
        return false;
      },
      [&](bool yes) { order.push_back(yes ? "first yes" : "first no"); });
  EXPECT_EQ(order, (std::vector<std::string>{"second asked", "first closed", "first no",
                                             "second shown", "second answered"}));
}

TEST_F(BatchWorkerTest, CancellingTheDownloadWindowStopsItsJob) {
  window().show();
  std::atomic<bool> stopped{false};
  std::atomic<bool> threw{false};
  window().jobs().start([&](base::UserInterface& ui) {
    auto progress = ui.open_download_progress_window("دانلود آپدیت", "📥 ...");
    // At most 2000 x 5 ms = 10 s, so the job ends and the test fails in its checks, not by
    // hanging, if the cancel never arrives.
    for (int i = 0; i < 2000 && !ui.stop_token().stop_requested(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stopped = ui.stop_token().stop_requested();
    try {
      // Called after the cancel on purpose: progress sent to a cancelled window has to throw,
      // which tells the job that its window is gone.
      progress->show_progress(50, "50.0%", std::nullopt);
    } catch (const std::runtime_error&) {
      threw = true;
    }
  });
  DownloadProgressDialog* dialog = nullptr;
  // The dialog is made on this thread at the job's request, so it can't appear until events are
  // handled; about 2 s are allowed for it.
  for (int i = 0; i < 400 && dialog == nullptr; ++i) {
    wait_for(5);
    dialog = window().findChild<DownloadProgressDialog*>();
  }
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->cancel_button().isVisible());
  dialog->cancel_button().click();
  ASSERT_TRUE(wait_for_jobs());
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(threw) << "a cancelled window reports itself closed";
  EXPECT_EQ(window().findChild<DownloadProgressDialog*>(), nullptr);
}

}  // namespace
}  // namespace reelnest::gui::test
