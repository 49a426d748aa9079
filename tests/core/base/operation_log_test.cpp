#include "core/base/operation_log.h"

#include <gtest/gtest.h>

#include "support/test_app.h"

namespace reelnest::base {
namespace {

TEST(OperationLog, LinesCarryTheLocalTimeInTwoDigitFields) {
  EXPECT_EQ(
      base::format_operation_log_line(test::local_time(2026, 3, 14, 15, 9, 26, 535897), "لاگ"),
      "[15:09:26] لاگ");
  EXPECT_EQ(base::format_operation_log_line(test::local_time(2026, 1, 2, 0, 5, 7), ""),
            "[00:05:07] ");
}

}  // namespace
}  // namespace reelnest::base
