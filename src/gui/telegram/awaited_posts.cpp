/*
 * Passes post reports from the thread that calls the collector to the job that waits for them. The
 * collector appends to reports_ under mutex_ and wakes the waiter, which copies the new ones and
 * handles them outside the lock, so a slow take does not hold up the collector.
 */
#include "gui/telegram/awaited_posts.h"

namespace reelnest::gui {

std::function<void(const telegram::PostReport&)> AwaitedPosts::collector(
    const std::shared_ptr<AwaitedPosts>& posts) {
  return [posts](const telegram::PostReport& report) {
    {
      const std::lock_guard lock(posts->mutex_);
      posts->reports_.push_back(report);
    }
    posts->arrived_.notify_all();
  };
}

bool AwaitedPosts::wait_for(std::size_t count, const std::stop_token& stop,
                            const std::function<void(const telegram::PostReport&)>& take) {
  std::size_t taken = 0;
  while (taken < count) {
    std::vector<telegram::PostReport> ready;
    {
      std::unique_lock lock(mutex_);
      if (!arrived_.wait(lock, stop, [&] { return reports_.size() > taken; })) {
        return false;
      }
      // Reports stay in reports_, and taken marks how far they were read: with 1 taken and 3 held,
      // the last two are copied.
      ready.assign(reports_.begin() + static_cast<std::ptrdiff_t>(taken), reports_.end());
      taken = reports_.size();
    }
    for (const telegram::PostReport& report : ready) {
      take(report);
    }
  }
  return true;
}

}  // namespace reelnest::gui
