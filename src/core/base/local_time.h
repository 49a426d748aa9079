#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace reelnest::base {

// A wall-clock date and time in the user's zone, without the zone: what the program stores in
// its files and compares by plain subtraction.
struct LocalDateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int microsecond = 0;

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

LocalDateTime to_local_date_time(std::chrono::system_clock::time_point time);

// Difference a − b of two wall-clock readings, ignoring zones and daylight saving.
std::chrono::microseconds wall_clock_difference(const LocalDateTime& a, const LocalDateTime& b);

// "2026-12-20T20:44:25.123456", the fraction left out when it is zero.
std::string format_iso_date_time(const LocalDateTime& time);

// Accepts "YYYY-MM-DD", optionally followed by "T" or " " and "HH:MM", ":SS" and a fraction of
// one to six digits. A zone suffix is refused: stored times are local.
std::optional<LocalDateTime> parse_iso_date_time(std::string_view text);

// "2026-12-20 20:44:25,123", the time stamp of a log line.
std::string format_log_time(const LocalDateTime& time);

// "2026-12-20 20:44:25", the date of a history entry.
std::string format_history_date(const LocalDateTime& time);

}  // namespace reelnest::base
