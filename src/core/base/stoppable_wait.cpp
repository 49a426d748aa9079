#include "core/base/stoppable_wait.h"

#include <condition_variable>
#include <mutex>

namespace reelnest::base {

bool sleep_unless_stopped(const std::stop_token& stop, std::chrono::duration<double> duration) {
  std::mutex mutex;
  std::condition_variable_any woken;
  std::unique_lock lock(mutex);
  // Nothing notifies the variable: only the stop request (or the time) ends the wait.
  woken.wait_for(lock, stop, duration, [] { return false; });
  return stop.stop_requested();
}

}  // namespace reelnest::base
