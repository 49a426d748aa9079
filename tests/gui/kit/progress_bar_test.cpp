#include <QImage>

#include "gui/kit/rounded_progress_bar.h"
#include "gui/kit/widget_kit.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

const QColor FILL(0x34, 0x98, 0xdb);
const QColor TROUGH(0xec, 0xf0, 0xf1);

// A bar whose canvas is 404 pixels wide: the fill has 400 pixels inside the trough.
class ProgressBarTest : public ::testing::Test {
 protected:
  ProgressBarTest() : bar_(configure_rounded_widgets().create_rounded_progressbar(nullptr)) {
    bar_->setFixedWidth(408);
    bar_->show();
    wait_for(10);
  }
  ~ProgressBarTest() override { delete bar_; }

  // The colours along the middle row of the canvas, as drawn.
  QColor pixel(int x) {
    const QImage image = bar_->canvas().grab().toImage();
    return image.pixelColor(x, 10);
  }
  bool filled(int x) { return pixel(x) == FILL; }
  bool any_fill() {
    const QImage image = bar_->canvas().grab().toImage();
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, 10) == FILL) {
        return true;
      }
    }
    return false;
  }

  RoundedProgressBar* bar_;
};

TEST_F(ProgressBarTest, DrawsTheShareOfTheInnerWidth) {
  ASSERT_EQ(bar_->canvas().width(), 404);
  EXPECT_EQ(bar_->get(), 0) << "a new bar reads 0";

  bar_->set(50);  // no maximum: the value is the percentage
  EXPECT_TRUE(filled(4));
  EXPECT_TRUE(filled(199));
  EXPECT_FALSE(filled(206));
  EXPECT_EQ(pixel(300), TROUGH);

  bar_->configure(4, std::nullopt);
  bar_->set(1);
  EXPECT_TRUE(filled(99));
  EXPECT_FALSE(filled(106));

  bar_->set(4);  // from 2 pixels after the left edge to 2 before the right
  EXPECT_FALSE(filled(0));
  EXPECT_TRUE(filled(398));
  EXPECT_FALSE(filled(403));

  bar_->set(8);  // above the maximum: cut at the canvas edge
  EXPECT_TRUE(filled(403));
  EXPECT_EQ(bar_->get(), 8);
}

TEST_F(ProgressBarTest, NothingButTheTroughWhenTheFillTruncatesToNothing) {
  for (const double value : {0.0, 0.2, -5.0}) {
    bar_->set(value);
    EXPECT_FALSE(any_fill()) << value;
    EXPECT_EQ(pixel(200), TROUGH) << value;
  }
  bar_->configure(0, 30);  // a maximum of 0 counts as none
  EXPECT_EQ(bar_->maximum(), std::nullopt);
  EXPECT_TRUE(filled(100));
  EXPECT_FALSE(filled(140));
}

TEST_F(ProgressBarTest, ADrawingBeforeTheCanvasHasAWidthWaitsForIt) {
  bar_->hide();
  bar_->canvas().setFixedWidth(1);
  bar_->set(50);
  bar_->canvas().setFixedWidth(404);
  bar_->show();
  EXPECT_TRUE(wait_until([this] { return filled(150); }));
  EXPECT_FALSE(filled(250));

  bar_->canvas().setFixedWidth(1);
  bar_->set(10);  // waits for a width ...
  bar_->canvas().setFixedWidth(404);
  bar_->set(90);  // ... and gives way to this newer drawing
  EXPECT_TRUE(wait_until([this] { return filled(350); }));
  wait_for(40);  // the older drawing's retry, had it not given way, would have come by now
  EXPECT_TRUE(filled(350));
}

}  // namespace
}  // namespace reelnest::gui::test
