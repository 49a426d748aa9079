/*
 * Checks the conversion between local wall-clock readings and their text forms, and the difference
 * between two readings. A reading has fields down to microseconds and no time zone.
 */
#include "core/base/local_time.h"

#include <gtest/gtest.h>

#include "support/test_app.h"

namespace reelnest::base {
namespace {

TEST(LocalTime, FormatsTheStoredForms) {
  // The last field is microseconds: 8900 is 8.9 ms. The log form cuts it to 008 and does not round
  // up to 009.
  const base::LocalDateTime t{2026, 3, 4, 5, 6, 7, 8900};
  EXPECT_EQ(base::format_iso_date_time(t), "2026-03-04T05:06:07.008900");
  EXPECT_EQ(base::format_log_time(t), "2026-03-04 05:06:07,008");
  EXPECT_EQ(base::format_history_date(t), "2026-03-04 05:06:07");

  const base::LocalDateTime whole{2026, 12, 31, 23, 59, 59, 0};
  // The ISO form drops a zero fraction, while the log form keeps its three digits.
  EXPECT_EQ(base::format_iso_date_time(whole), "2026-12-31T23:59:59");
  EXPECT_EQ(base::format_log_time(whole), "2026-12-31 23:59:59,000");
}

TEST(LocalTime, ReadsIsoDateTimes) {
  struct Case {
    const char* text;
    std::optional<base::LocalDateTime> expected;
  };
  // A short fraction is padded on the right, so ".5" means 500000 microseconds, and missing time
  // parts become zero. More than six digits, a zone offset, hour 24, single-digit fields and
  // impossible dates are refused, not adjusted.
  const Case cases[] = {
      {"2026-03-04T05:06:07.008900", base::LocalDateTime{2026, 3, 4, 5, 6, 7, 8900}},
      {"2026-03-04T05:06:07", base::LocalDateTime{2026, 3, 4, 5, 6, 7, 0}},
      {"2026-03-04 05:06:07.5", base::LocalDateTime{2026, 3, 4, 5, 6, 7, 500000}},
      {"2026-03-04T05:06", base::LocalDateTime{2026, 3, 4, 5, 6, 0, 0}},
      {"2026-03-04", base::LocalDateTime{2026, 3, 4, 0, 0, 0, 0}},
      {"", std::nullopt},
      {"yesterday", std::nullopt},
      {"2026-02-30T00:00:00", std::nullopt},
      {"2026-03-04T24:00:00", std::nullopt},
      {"2026-03-04T05:06:07+03:30", std::nullopt},
      {"2026-03-04T05:06:07.1234567", std::nullopt},
      {"2026-03-04X05:06:07", std::nullopt},
      {"2026-3-4T05:06:07", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(base::parse_iso_date_time(c.text), c.expected) << c.text;
  }
}

TEST(LocalTime, ConvertsAndSubtractsWallClockReadings) {
  const auto point = test::local_time(2026, 3, 14, 15, 9, 26, 535897);
  EXPECT_EQ(base::to_local_date_time(point), (base::LocalDateTime{2026, 3, 14, 15, 9, 26, 535897}));
  const base::LocalDateTime a{2026, 3, 1, 0, 0, 0, 0};
  // 2026 is no leap year, so 28 February is the day before 1 March; the extra microsecond makes
  // the gap just under 24 hours.
  const base::LocalDateTime b{2026, 2, 28, 0, 0, 0, 1};
  EXPECT_EQ(base::wall_clock_difference(a, b),
            std::chrono::hours(24) - std::chrono::microseconds(1));
}

}  // namespace
}  // namespace reelnest::base
