/*
 * Turns clock readings into zone-less local date-times and moves those to and from text. Log,
 * history and ISO forms share one formatter for the date and time down to the second, and the
 * parser accepts what the ISO formatter writes for four-digit years. Differences are taken on the
 * wall-clock fields alone, so a daylight-saving change between two readings is not corrected for.
 */
#include "core/base/local_time.h"

#include <cstdio>

#include "core/base/local_calendar_time.h"

namespace reelnest::base {
namespace {

using std::chrono::microseconds;

// Empty text counts as no digits, which is what makes the parser refuse a bare "." after the
// seconds.
bool is_digits(std::string_view text) {
  if (text.empty()) {
    return false;
  }
  for (char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

// Needs text that is_digits has accepted. There is no overflow check; the longest input here is a
// six-digit fraction, at most 999999.
int to_int(std::string_view digits) {
  int value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
  }
  return value;
}

// Treats the fields as if they were UTC, so that subtraction follows the calendar: 2026-03-01
// 00:00 minus 2026-02-28 23:00 is one hour in any zone.
microseconds since_wall_clock_epoch(const LocalDateTime& t) {
  using namespace std::chrono;
  const sys_days day = year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                                      std::chrono::day{static_cast<unsigned>(t.day)}};
  return duration_cast<microseconds>(day.time_since_epoch()) + hours{t.hour} + minutes{t.minute} +
         seconds{t.second} + microseconds{t.microsecond};
}

// Only upper bounds are tested for the time, because the parser builds its fields from digits and
// none can be negative. date.ok() refuses month 13 and 2025-02-29.
bool is_valid(const LocalDateTime& t) {
  using namespace std::chrono;
  const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                            day{static_cast<unsigned>(t.day)}};
  return date.ok() && t.hour < 24 && t.minute < 60 && t.second < 60;
}

std::string format_date_and_time(const LocalDateTime& t, char separator) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d%c%02d:%02d:%02d", t.year, t.month, t.day,
                separator, t.hour, t.minute, t.second);
  return buffer;
}

}  // namespace

LocalDateTime to_local_date_time(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // floor rounds towards the past, even before 1970, so the remainder is never negative: -0.25 s
  // becomes second -1 plus 750000 microseconds.
  const auto whole_seconds = floor<seconds>(time);
  const std::tm tm = local_calendar_time(system_clock::to_time_t(whole_seconds));
  LocalDateTime result;
  // std::tm counts years from 1900 and months from 0, so 126 and 11 stand for December 2026.
  result.year = tm.tm_year + 1900;
  result.month = tm.tm_mon + 1;
  result.day = tm.tm_mday;
  result.hour = tm.tm_hour;
  result.minute = tm.tm_min;
  // A leap second reads as the last ordinary second of its minute.
  result.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  result.microsecond = static_cast<int>(duration_cast<microseconds>(time - whole_seconds).count());
  return result;
}

std::chrono::microseconds wall_clock_difference(const LocalDateTime& a, const LocalDateTime& b) {
  return since_wall_clock_epoch(a) - since_wall_clock_epoch(b);
}

std::string format_iso_date_time(const LocalDateTime& time) {
  std::string text = format_date_and_time(time, 'T');
  if (time.microsecond != 0) {
    char fraction[16];
    // Padding to six digits keeps the place value: 5000 microseconds is written ".005000" and
    // parses back to 5000.
    std::snprintf(fraction, sizeof fraction, ".%06d", time.microsecond);
    text += fraction;
  }
  return text;
}

std::optional<LocalDateTime> parse_iso_date_time(std::string_view text) {
  // YYYY-MM-DD
  if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !is_digits(text.substr(0, 4)) ||
      !is_digits(text.substr(5, 2)) || !is_digits(text.substr(8, 2))) {
    return std::nullopt;
  }
  LocalDateTime t;
  t.year = to_int(text.substr(0, 4));
  t.month = to_int(text.substr(5, 2));
  t.day = to_int(text.substr(8, 2));
  std::string_view rest = text.substr(10);
  // A date alone is complete and keeps the default time, midnight.
  if (!rest.empty()) {
    // [T ]HH:MM[:SS[.f{1,6}]]
    if ((rest[0] != 'T' && rest[0] != ' ') || rest.size() < 6 || rest[3] != ':' ||
        !is_digits(rest.substr(1, 2)) || !is_digits(rest.substr(4, 2))) {
      return std::nullopt;
    }
    t.hour = to_int(rest.substr(1, 2));
    t.minute = to_int(rest.substr(4, 2));
    rest.remove_prefix(6);
    // Whatever follows the minutes must be seconds, so "20:44.5" is refused here and a fraction
    // can only come after seconds.
    if (!rest.empty()) {
      if (rest.size() < 3 || rest[0] != ':' || !is_digits(rest.substr(1, 2))) {
        return std::nullopt;
      }
      t.second = to_int(rest.substr(1, 2));
      rest.remove_prefix(3);
    }
    if (!rest.empty()) {
      const std::string_view fraction = rest.substr(1);
      if (rest[0] != '.' || fraction.size() > 6 || !is_digits(fraction)) {
        return std::nullopt;
      }
      t.microsecond = to_int(fraction);
      // Scales a short fraction up to microseconds: ".5" is read as 5 and multiplied by ten five
      // times, giving 500000.
      for (std::size_t i = fraction.size(); i < 6; ++i) {
        t.microsecond *= 10;
      }
    }
  }
  if (!is_valid(t)) {
    return std::nullopt;
  }
  return t;
}

std::string format_log_time(const LocalDateTime& time) {
  char milliseconds[16];
  // Integer division cuts rather than rounds, so 999999 gives ",999" and never has to carry into
  // the seconds.
  std::snprintf(milliseconds, sizeof milliseconds, ",%03d", time.microsecond / 1000);
  return format_date_and_time(time, ' ') + milliseconds;
}

std::string format_history_date(const LocalDateTime& time) {
  return format_date_and_time(time, ' ');
}

}  // namespace reelnest::base
