#include <gtest/gtest.h>
#include <sched.h>

#include "core/platform/platform.h"

namespace reelnest::platform {
namespace {

// A process pinned to one core (taskset -c N) has one core to spare for threads, not the
// machine's count.
TEST(UsableCores, CountsOnlyTheCoresTheProcessMayRunOn) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
  EXPECT_EQ(usable_cores(), static_cast<unsigned>(CPU_COUNT(&allowed)));

  std::size_t first = 0;
  while (!CPU_ISSET(first, &allowed)) {
    ++first;
  }
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
  const unsigned pinned = usable_cores();
  sched_setaffinity(0, sizeof(allowed), &allowed);
  EXPECT_EQ(pinned, 1u);
}

}  // namespace
}  // namespace reelnest::platform
