#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

// The operation log's line format and its redraw rhythm, shared by every face that shows it.
namespace reelnest::base {

// "[15:09:26] message": the local time, 24-hour, two digits each.
std::string format_operation_log_line(std::chrono::system_clock::time_point time,
                                      std::string_view message);

// Counts the lines of one program run; clearing the pane does not reset it. Every third line
// is the moment to process the pending idle tasks.
class OperationLogCounter {
 public:
  // Counts one line; true when the count is a multiple of 3.
  bool count_line() { return ++count_ % 3 == 0; }
  std::uint64_t count() const { return count_; }

 private:
  std::uint64_t count_ = 0;
};

}  // namespace reelnest::base
