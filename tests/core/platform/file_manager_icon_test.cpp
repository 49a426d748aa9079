#include "core/platform/file_manager_icon.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_app.h"

namespace reelnest::platform {
namespace {

// Without a session bus (nor an X display to start one from) GIO cannot reach a metadata store:
// that must read as "no store" (a DEBUG line per folder), not as a failure worth a warning in every
// user's log.
TEST(FileManagerIcon, NoSessionBusMeansNoStore) {
  const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr || std::getenv("DISPLAY") != nullptr ||
      (runtime_dir != nullptr &&
       std::filesystem::exists(std::filesystem::path(runtime_dir) / "bus"))) {
    GTEST_SKIP() << "a session bus is or may be reachable here";
  }
  test::TempDir dir;
  test::write_text(dir.path() / "foldericon.ico", "icon");
  const auto failure = set_file_manager_folder_icon(dir.path(), dir.path() / "foldericon.ico");
  ASSERT_TRUE(failure.has_value());
  EXPECT_TRUE(failure->no_store) << failure->message;
  EXPECT_FALSE(failure->message.empty());
}

}  // namespace
}  // namespace reelnest::platform
