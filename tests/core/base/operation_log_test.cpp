/*
 * Checks how a line of the operation log gets its local time, and which lines the counter marks
 * for a flush.
 */
#include "core/base/operation_log.h"

#include <gtest/gtest.h>

#include "support/test_app.h"

namespace reelnest::base {
namespace {

TEST(OperationLog, LinesCarryTheLocalTimeInTwoDigitFields) {
  // The 535897 microseconds are dropped, not rounded up to 27 seconds.
  EXPECT_EQ(
      base::format_operation_log_line(test::local_time(2026, 3, 14, 15, 9, 26, 535897), "لاگ"),
      "[15:09:26] لاگ");
  EXPECT_EQ(base::format_operation_log_line(test::local_time(2026, 1, 2, 0, 5, 7), ""),
            "[00:05:07] ");
}

TEST(OperationLog, EveryThirdLineOfTheRunIsAFlush) {
  base::OperationLogCounter counter;
  std::vector<std::uint64_t> flushes;
  for (int line = 0; line < 10; ++line) {
    // count_line() counts first and then answers, so count() is already 3 at the first true.
    if (counter.count_line()) {
      flushes.push_back(counter.count());
    }
  }
  EXPECT_EQ(flushes, (std::vector<std::uint64_t>{3, 6, 9}));
  EXPECT_EQ(counter.count(), 10u);
}

}  // namespace
}  // namespace reelnest::base
