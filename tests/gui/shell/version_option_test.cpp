#include <gtest/gtest.h>

#include <string>

#include "core/base/version.h"
#include "support/command_run.h"

namespace reelnest::gui {
namespace {

// With no display to open a window on, the window program still tells its version: it answers
// before Qt starts. Without the display, a program that made its QApplication first would abort.
TEST(VersionOption, TheWindowProgramPrintsItsVersionWithoutOpeningAWindow) {
  const test::CommandResult result = test::run_command(
      {REELNEST_WINDOW_PROGRAM, "--version"},
      {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=xcb", "XDG_DATA_HOME=/nonexistent"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "reelnest " + std::string(base::VERSION) + "\n");
}

}  // namespace
}  // namespace reelnest::gui
