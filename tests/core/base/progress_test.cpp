/*
 * Checks the arithmetic behind the progress bar and the animation that drives it. A value becomes
 * a percentage, the percentage a fill width, and the bar's outline a list of canvas points; the
 * animation turns a start and a target into a series of values and shows them one after another
 * through a fake user interface, which records what it was shown.
 */
#include <gtest/gtest.h>

#include "core/base/progress_animation.h"
#include "core/base/progress_geometry.h"
#include "support/fake_user_interface.h"

namespace reelnest::base {
namespace {

TEST(ProgressGeometry, PercentageUsesTheMaximumOnlyWhenItIsPositive) {
  struct Case {
    std::optional<double> maximum;
    double value;
    double percentage;
  };
  // With a maximum of 4, the value 1 gives 25 percent and 6 gives 150. When the maximum is absent,
  // zero or negative, the value itself is the percentage, which also avoids a division by zero.
  for (const Case& c : {Case{std::nullopt, 50, 50}, Case{4.0, 1, 25}, Case{4.0, 4, 100},
                        Case{4.0, 6, 150}, Case{0.0, 30, 30}, Case{-2.0, 30, 30}}) {
    EXPECT_DOUBLE_EQ(base::progress_percentage(c.maximum, c.value), c.percentage)
        << c.maximum.value_or(-99) << " " << c.value;
  }
}

TEST(ProgressGeometry, FillWidthIsTheInnerWidthShareTruncated) {
  // The inner width is the bar less 4 pixels: 404 leaves 400, and 25 percent of that is 100.
  EXPECT_EQ(base::progress_fill_width(404, 25), 100);
  EXPECT_EQ(base::progress_fill_width(404, 100), 400);
  EXPECT_EQ(base::progress_fill_width(404, 150), 600) << "no upper clamp";
  EXPECT_EQ(base::progress_fill_width(404, 0.2), 0) << "0.8 px truncates to nothing";
  EXPECT_EQ(base::progress_fill_width(104, 99.9), 99);
}

TEST(ProgressGeometry, RoundedRectangleHasTwelvePointsWithEveryCornerBetweenItsEdges) {
  const auto points = base::rounded_rectangle_points(2, 2, 102, 18, 9);
  // The points run clockwise from the top edge. With a radius of 9 the edges turn at 2 + 9 = 11
  // and 102 - 9 = 93. The height of 16 is less than two radii, so on the right side y = 11 comes
  // before y = 9.
  const std::array<base::CanvasPoint, 12> expected{{{11, 2},
                                                    {93, 2},
                                                    {102, 2},
                                                    {102, 11},
                                                    {102, 9},
                                                    {102, 18},
                                                    {93, 18},
                                                    {11, 18},
                                                    {2, 18},
                                                    {2, 9},
                                                    {2, 11},
                                                    {2, 2}}};
  EXPECT_EQ(points, expected);
}

TEST(ProgressAnimation, TwentyEvenStepsEndingExactlyAtTheTarget) {
  const auto values = base::progress_animation_values(2, 3);
  ASSERT_EQ(values.size(), 20u);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The step is (3 - 2) / 20 = 0.05 and the start value itself is not in the list, so index 0
    // holds 2.05.
    EXPECT_NEAR(values[i], 2.0 + 0.05 * static_cast<double>(i + 1), 1e-12) << i;
  }
  // Compared exactly, not nearly: a sum of twenty rounded steps could miss 0.7 by a little.
  EXPECT_EQ(base::progress_animation_values(0.1, 0.7).back(), 0.7);
  EXPECT_EQ(base::progress_animation_values(3, 1).front(), 2.9)
      << "an animation can move backwards";
}

TEST(ProgressAnimation, ShowsEachStepAndProcessesIdleTasksAfterIt) {
  test::FakeUserInterface ui;
  ui.progress_bar().configure(4, 2);
  base::animate_progress_bar(ui, ui.progress_bar().get(), 3, std::chrono::seconds(0));
  const auto& shown = ui.fake_progress_bar().shown();
  // The value set by configure() is the first one shown, followed by the 20 steps.
  ASSERT_EQ(shown.size(), 21u);
  EXPECT_DOUBLE_EQ(shown[1], 2.05);
  EXPECT_DOUBLE_EQ(shown[2], 2.1);
  EXPECT_EQ(ui.progress_bar().get(), 3);
  EXPECT_EQ(ui.calls_of("idle").size(), 20u);
}

TEST(ProgressAnimation, TakesItsDuration) {
  test::FakeUserInterface ui;
  const auto start = std::chrono::steady_clock::now();
  base::animate_progress_bar(ui, 0, 1, std::chrono::milliseconds(100));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

}  // namespace
}  // namespace reelnest::base
