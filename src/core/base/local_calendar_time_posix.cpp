/*
 * Converts through localtime_r, which fills the caller's own buffer instead of shared static
 * storage, and throws on failure.
 */
#include <stdexcept>

#include "core/base/local_calendar_time.h"

namespace reelnest::base {

std::tm local_calendar_time(std::time_t time) {
  std::tm result{};
  if (::localtime_r(&time, &result) == nullptr) {
    throw std::runtime_error("local time is not representable");
  }
  return result;
}

}  // namespace reelnest::base
