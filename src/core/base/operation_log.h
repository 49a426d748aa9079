#pragma once

#include <chrono>
#include <string>
#include <string_view>

// The operation log's line format, shared by every face that shows it.
namespace reelnest::base {

// "[15:09:26] message": the local time, 24-hour, two digits each.
std::string format_operation_log_line(std::chrono::system_clock::time_point time,
                                      std::string_view message);

}  // namespace reelnest::base
