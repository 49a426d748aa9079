#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

#include "core/telegram/posting_queue.h"

namespace reelnest::gui {

// The reports of posts a worker job queued and waits for: the queue's thread hands each one
// over, the job takes them as they come. Shared, so a report that arrives after the job gave up
// (the window is closing) has somewhere to go.
class AwaitedPosts {
 public:
  static std::shared_ptr<AwaitedPosts> make() { return std::make_shared<AwaitedPosts>(); }

  // For PostJob::done.
  static std::function<void(const telegram::PostReport&)> collector(
      const std::shared_ptr<AwaitedPosts>& posts);

  // Waits until `count` reports have come, handing each to `take` on the calling thread; false
  // when `stop` was asked for first.
  bool wait_for(std::size_t count, const std::stop_token& stop,
                const std::function<void(const telegram::PostReport&)>& take);

 private:
  std::mutex mutex_;
  std::condition_variable_any arrived_;
  std::vector<telegram::PostReport> reports_;
};

}  // namespace reelnest::gui
