/*
 * Checks that the silent update check waits for its delay, asks the server once and marks the
 * window title when a higher version is offered.
 */
#include "gui/update/update_timer.h"

#include "core/app/settings.h"
#include "support/fake_http_server.h"
#include "window_fixture.h"

namespace reelnest::gui::test {
namespace {

using UpdateTimerTest = WindowTest;

TEST_F(UpdateTimerTest, TheSilentCheckRunsTheTimerDelayAfterArmingAndMarksTheTitle) {
  reelnest::test::FakeHttpServer server;
  reelnest::test::FakeRoute version;
  version.body = "99.0.0";
  version.content_type = "text/plain";
  server.serve("/version.txt", version);
  base::Settings settings = app::built_in_settings();
  settings.update_url = server.base_url();
  // Without a proxy the request goes straight to the local server.
  settings.proxy.clear();
  const update::UpdateServices updates{app_.context(), settings, window().ui(),
                                       update::InstallTarget::running_program()};
  // Set before arming, so that the timer starts with it.
  app_.waits().update_timer_delay = std::chrono::milliseconds(400);
  arm_background_update_check(window().jobs(), updates);
  // 250 ms is short of the 400 ms delay; 250 + 550 = 800 ms is well past it.
  wait_for(250);
  EXPECT_EQ(server.request_count("/version.txt"), 0) << "not before the delay";
  wait_for(550);
  EXPECT_EQ(server.request_count("/version.txt"), 1);
  EXPECT_EQ(window().windowTitle(), q("Reelnest 🎬 🔄"));
}

}  // namespace
}  // namespace reelnest::gui::test
