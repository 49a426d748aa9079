#include "core/batch/prefetch_queue.h"

#include <algorithm>

#include "core/platform/platform.h"

namespace reelnest::batch {

std::size_t prefetch_threads(int ahead) {
  if (ahead <= 0) {
    return 0;
  }
  // Never fewer than two, so that one title is fetched ahead even on two cores: its downloads
  // wait on the network, not on a core, and the run's thread waits while the pool works.
  const std::size_t cores = std::max(3U, platform::usable_cores());
  return std::min(static_cast<std::size_t>(ahead) + 1, cores - 1);
}

PrefetchQueue::PrefetchQueue(const BatchServices& services, const imaging::PosterAssets& assets,
                             std::shared_ptr<net::TransferSlots> transfer_slots, std::size_t links,
                             int ahead, PlanAhead plan_ahead)
    : services_(services),
      assets_(assets),
      slots_(std::move(transfer_slots)),
      stop_(services.ui.stop_token()),
      links_(links),
      ahead_(static_cast<std::size_t>(std::max(0, ahead))),
      plan_ahead_(std::move(plan_ahead)) {
  const std::size_t threads = links_ > 0 ? prefetch_threads(ahead) : 0;
  for (std::size_t t = 0; t < threads; ++t) {
    threads_.emplace_back([this] { work(); });
  }
}

PrefetchQueue::~PrefetchQueue() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) {
    thread.join();
  }
}

std::uint32_t PrefetchQueue::seed_of(std::size_t index) {
  while (seeds_.size() <= index) {
    seeds_.push_back(static_cast<std::uint32_t>(services_.random()));
  }
  return seeds_[index];
}

std::uint32_t PrefetchQueue::turn(std::size_t index) {
  {
    // Work under way for a link already passed ends on its thread and is dropped there.
    const std::lock_guard lock(mutex_);
    entries_.erase(entries_.begin(), entries_.lower_bound(index));
  }
  const std::uint32_t seed = seed_of(index);
  if (threads_.empty()) {
    return seed;
  }
  for (next_ = std::max(next_, index); next_ < links_ && next_ <= index + ahead_; ++next_) {
    std::optional<PosterPlan> plan = plan_ahead_(next_, seed_of(next_));
    if (!plan) {
      continue;
    }
    auto entry = std::make_shared<Entry>();
    entry->plan = std::move(*plan);
    {
      const std::lock_guard lock(mutex_);
      entries_.emplace(next_, std::move(entry));
    }
    changed_.notify_all();
  }
  return seed;
}

std::unique_ptr<PreparedTitle> PrefetchQueue::take(std::size_t index, const PosterPlan& plan) {
  std::unique_lock lock(mutex_);
  const auto found = entries_.find(index);
  if (found == entries_.end()) {
    return nullptr;
  }
  const std::shared_ptr<Entry> entry = found->second;
  entries_.erase(found);
  if (!entry->started) {
    return nullptr;  // the turn does it at once, as it would have on a thread
  }
  changed_.wait(lock, [&] { return entry->done; });
  if (!(entry->plan == plan)) {
    return nullptr;
  }
  return std::move(entry->prepared);
}

void PrefetchQueue::work() {
  for (;;) {
    std::shared_ptr<Entry> entry;
    {
      std::unique_lock lock(mutex_);
      const auto waiting = [&] {
        return std::find_if(entries_.begin(), entries_.end(),
                            [](const auto& item) { return !item.second->started; });
      };
      changed_.wait(lock, [&] { return closing_ || waiting() != entries_.end(); });
      if (closing_) {
        return;
      }
      entry = waiting()->second;
      entry->started = true;
    }
    std::unique_ptr<PreparedTitle> prepared;
    try {
      prepared = prepare_title_posters(services_, assets_, slots_, stop_, entry->plan);
    } catch (...) {
      // The turn does the work itself.
    }
    {
      const std::lock_guard lock(mutex_);
      entry->prepared = std::move(prepared);
      entry->done = true;
    }
    changed_.notify_all();
  }
}

}  // namespace reelnest::batch
