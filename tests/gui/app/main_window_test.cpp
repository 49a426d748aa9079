/*
 * Shows a bare main window and checks its title, its opening size and its lower limit: asking for
 * 100 by 100 gives 750 by 950.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

namespace reelnest::gui {
namespace {

TEST(MainWindow, OpensWithItsTitleAndSizes) {
  MainWindow window;
  window.show();
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Reelnest 🎬"));
  EXPECT_EQ(window.size(), QSize(800, 1000));
  EXPECT_EQ(window.minimumSize(), QSize(750, 950));
  window.resize(100, 100);
  EXPECT_EQ(window.size(), QSize(750, 950)) << "the window cannot be made smaller";
}

}  // namespace
}  // namespace reelnest::gui
