/*
 * Builds one log line by converting the time to local time and putting its clock part before the
 * message.
 */
#include "core/base/operation_log.h"

#include <cstdio>

#include "core/base/local_time.h"

namespace reelnest::base {

std::string format_operation_log_line(std::chrono::system_clock::time_point time,
                                      std::string_view message) {
  const LocalDateTime local = to_local_date_time(time);
  // "[15:09:26] " takes 11 characters and the closing null.
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d] ", local.hour, local.minute, local.second);
  std::string line(stamp);
  line.append(message);
  return line;
}

}  // namespace reelnest::base
