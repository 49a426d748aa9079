#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <iostream>

#include "build_window_fixture.h"
#include "gui/kit/job_runner.h"

namespace reelnest::gui::test {
namespace {

using ResponsivenessTest = BuildWindowTest;

// ThreadSanitizer slows the GUI thread's own work several times over, so there the bound only
// tells a thread that kept handling events from one that waited on the network (every image
// takes 2 s).
#ifdef REELNEST_TSAN
constexpr qint64 LONGEST_STALL_MS = 1000;
#else
constexpr qint64 LONGEST_STALL_MS = 100;
#endif

// A timer on the GUI thread that notes the longest gap between two of its ticks: the longest
// stretch in which the thread handled no events.
class StallProbe {
 public:
  StallProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(2);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      longest_ = std::max(longest_, since_last_.restart());
      ++ticks_;
    });

    since_last_.start();
    timer_.start();
  }
  qint64 longest_ms() const { return longest_; }
  int ticks() const { return ticks_; }

 private:
  QTimer timer_;
  QElapsedTimer since_last_;
  qint64 longest_ = 0;
  int ticks_ = 0;
};

TEST_F(ResponsivenessTest, TheWindowKeepsHandlingEventsThroughASlowBuild) {
  // Every image takes 2 s; one title's posters answer 404, so its poster job also waits 2 s and
  // 4 s between its tries.
  tmdb_.delay_images(std::chrono::seconds(2));
  tmdb_.refuse_posters_of(GOONIES);
  set_links({GOONIES, MATRIX});
  window().show();
  wait_for(50);

  StallProbe probe;
  QElapsedTimer run;
  run.start();
  window().build_button().click();
  ASSERT_TRUE(wait_for_jobs(120000));
  const qint64 took = run.elapsed();

  // The refused posters are a failed step of one title.
  ASSERT_TRUE(logged(
      q("⚠️ عملیات پایان یافت: 2 فیلم ساخته شد، 1 مورد با "
        "خطا")))
      << log_lines().join(q("\n")).toStdString();
  EXPECT_GT(took, 6000) << "the build really waited on the network";
  std::cout << "longest stretch without handling events: " << probe.longest_ms() << " ms over "
            << took << " ms (" << probe.ticks() << " probe ticks)\n";
  RecordProperty("longest_stall_ms", static_cast<int>(probe.longest_ms()));
  EXPECT_LT(probe.longest_ms(), LONGEST_STALL_MS);
}

}  // namespace
}  // namespace reelnest::gui::test
