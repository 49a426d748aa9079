#include <gtest/gtest.h>

#include <QApplication>

#include "gui/kit/program_style.h"

// Widget tests need one QApplication for the whole run; the offscreen platform keeps them
// headless, also when CTest lists the tests. Its screen is a 1920 x 1080 desktop (the
// platform's own is smaller than the window's start-up size); a test run on another screen
// names its configuration itself.
int main(int argc, char** argv) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") {
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" REELNEST_TEST_SCREENS_DIR "/desktop-1920x1080.json");
  }
  QApplication application(argc, argv);
  // The look the program starts with, before a theme is chosen.
  QApplication::setStyle(reelnest::gui::create_program_style());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
