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

std::size_t held_bytes_of(const PreparedTitle& prepared) {
  std::size_t bytes = 0;
  if (prepared.source) {
    bytes += prepared.source->body.size();
    if (prepared.source->decoded) {
      bytes += prepared.source->decoded->pixels.size();
    }
  }
  return bytes;
}

PrefetchQueue::PrefetchQueue(const BatchServices& services, const imaging::PosterAssets& assets,
                             std::shared_ptr<net::TransferSlots> transfer_slots, std::size_t links,
                             int ahead, PlanAhead plan_ahead, std::size_t held_budget)
    : services_(services),
      assets_(assets),
      slots_(std::move(transfer_slots)),
      stop_(services.ui.stop_token()),
      links_(links),
      ahead_(static_cast<std::size_t>(std::max(0, ahead))),
      plan_ahead_(std::move(plan_ahead)),
      held_budget_(held_budget) {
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
  closing_source_.request_stop();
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
    for (auto entry = entries_.begin(); entry != entries_.lower_bound(index);) {
      held_bytes_ -= std::min(held_bytes_, entry->second->held_bytes);
      entry = entries_.erase(entry);
    }
  }
  changed_.notify_all();
  const std::uint32_t seed = seed_of(index);
  if (threads_.empty()) {
    return seed;
  }
  // The links are queued now and planned on the workers, each once its lookup is in.
  for (next_ = std::max(next_, index); next_ < links_ && next_ <= index + ahead_; ++next_) {
    auto entry = std::make_shared<Entry>();
    entry->index = next_;
    entry->seed = seed_of(next_);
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
  entry->taken = true;
  changed_.notify_all();  // a work held back by the budget may go
  if (!entry->started) {
    return nullptr;  // the turn does it at once, as it would have on a thread
  }
  changed_.wait(lock, [&] { return entry->done; });
  held_bytes_ -= std::min(held_bytes_, entry->held_bytes);
  changed_.notify_all();
  if (!entry->plan || !(*entry->plan == plan)) {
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
    std::optional<PosterPlan> plan;
    std::unique_ptr<PreparedTitle> prepared;
    try {
      plan = plan_ahead_(entry->index, entry->seed, closing_source_.get_token());
      if (plan && may_start(*entry)) {
        prepared = prepare_title_posters(services_, assets_, slots_, stop_, *plan);
      }
    } catch (...) {
      // The turn does the work itself.
    }
    {
      const std::lock_guard lock(mutex_);
      entry->plan = std::move(plan);
      if (!entry->taken && !entries_.contains(entry->index)) {
        prepared.reset();  // its turn has passed
      } else if (prepared && !entry->taken) {
        entry->held_bytes = held_bytes_of(*prepared);
        held_bytes_ += entry->held_bytes;
      }
      entry->prepared = std::move(prepared);
      entry->done = true;
    }
    changed_.notify_all();
  }
}

bool PrefetchQueue::may_start(const Entry& entry) {
  std::unique_lock lock(mutex_);
  // The link whose turn it is always goes, so the run never waits on a full budget.
  changed_.wait(lock, [&] {
    return closing_ || entry.taken || !entries_.contains(entry.index) ||
           entries_.begin()->first == entry.index || held_bytes_ < held_budget_;
  });
  return !closing_ && (entry.taken || entries_.contains(entry.index));
}

}  // namespace reelnest::batch
