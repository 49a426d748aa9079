/*
 * Checks the program's log file through a TestApp whose clock stands at one fixed moment, so whole
 * lines can be compared, timestamp included. The tests cover the record format and lowest level,
 * appending by a second writer, records written from several threads at once, and the exception
 * for a path that cannot be opened.
 */
#include "core/base/log_file.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>
#include <vector>

#include "support/test_app.h"

namespace reelnest::base {
namespace {

TEST(LogFile, WritesOneLinePerRecordAtInfoAndAbove) {
  test::TestApp app;
  app.context().log.debug("hidden");
  app.context().log.info("فایل کش قدیمی حذف شد: a.json");
  app.context().log.warning("careful");
  app.context().log.error("broken");
  EXPECT_EQ(app.log_lines(), (std::vector<std::string>{
                                 "2026-03-14 15:09:26,535 - INFO - فایل کش قدیمی حذف شد: a.json",
                                 "2026-03-14 15:09:26,535 - WARNING - careful",
                                 "2026-03-14 15:09:26,535 - ERROR - broken",
                             }));
}

TEST(LogFile, AppendsToAnExistingFile) {
  test::TestApp app;
  app.context().log.info("first run");
  {
    // The app's own log is still open here, so two writers share the path; the second must add to
    // the file, not truncate it.
    base::LogFile second(app.context().paths.log_file, app.clock());
    second.info("second run");
  }
  EXPECT_EQ(app.log_messages(), (std::vector<std::string>{"first run", "second run"}));
}

TEST(LogFile, KeepsRecordsFromSeveralThreadsWhole) {
  test::TestApp app;
  // A long record makes interleaved writes show: a piece of another thread's record inside it
  // breaks the exact count of 2000 in the pattern below.
  const std::string payload(2000, 'x');
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&app, &payload, t] {
      for (int i = 0; i < 200; ++i) {
        app.context().log.info(std::to_string(t) + ":" + payload);
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  const auto lines = app.log_lines();
  // 4 threads times 200 records; a lost or split record changes the number of lines.
  ASSERT_EQ(lines.size(), 800u);
  const std::regex whole(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3} - INFO - [0-3]:x{2000})");
  for (const auto& line : lines) {
    ASSERT_TRUE(std::regex_match(line, whole)) << line.substr(0, 80);
  }
}

TEST(LogFile, RefusesAPathThatCannotBeOpened) {
  test::TestApp app;
  EXPECT_THROW(base::LogFile(app.root() / "missing" / "cinefold.log", app.clock()),
               std::runtime_error);
}

}  // namespace
}  // namespace reelnest::base
