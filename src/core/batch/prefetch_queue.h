#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "core/batch/title_posters.h"

namespace reelnest::batch {

// The poster work of the titles after the one being built, done ahead on a few threads of its
// own, at most `ahead` titles at a time beyond the current one, and none started while the
// titles prepared and not yet taken hold `held_budget` bytes or more. Only the run's thread
// calls it; it draws one random seed per link, in link order, whatever `ahead` is.
class PrefetchQueue {
 public:
  // The plan of link `index` made ahead of its turn with `seed`, on one of the queue's threads:
  // it may wait (for the title's lookup) until `stop` asks for the end. Nothing when the link
  // is not to be prepared (a repeat, a title not found, a name that does not fit).
  using PlanAhead = std::function<std::optional<PosterPlan>(std::size_t index, std::uint32_t seed,
                                                            std::stop_token stop)>;

  PrefetchQueue(const BatchServices& services, const imaging::PosterAssets& assets,
                std::shared_ptr<net::TransferSlots> transfer_slots, std::size_t links, int ahead,
                PlanAhead plan_ahead, std::size_t held_budget);
  PrefetchQueue(const PrefetchQueue&) = delete;
  PrefetchQueue& operator=(const PrefetchQueue&) = delete;
  // Work not started is dropped; work under way ends first (a stop cuts its downloads short).
  ~PrefetchQueue();

  // At link `index`'s turn: drops what was prepared for earlier links and starts the links up to
  // `ahead` after it. Answers the link's seed.
  std::uint32_t turn(std::size_t index);

  // The work prepared for link `index`, when it was made for `plan` (waits for it when it is
  // under way); null otherwise, and then the turn does the work itself.
  std::unique_ptr<PreparedTitle> take(std::size_t index, const PosterPlan& plan);

 private:
  struct Entry {
    std::size_t index = 0;
    std::uint32_t seed = 0;
    std::optional<PosterPlan> plan;  // once started, made on the worker
    bool started = false;
    bool done = false;
    bool taken = false;                       // its turn waits for it
    std::size_t held_bytes = 0;               // counted in held_bytes_ while it waits for its turn
    std::unique_ptr<PreparedTitle> prepared;  // once done
  };

  std::uint32_t seed_of(std::size_t index);
  // Waits until the entry's work may start: the titles prepared and waiting hold less than the
  // budget, or its turn has come. false when it is not needed any more.
  bool may_start(const Entry& entry);
  void work();

  const BatchServices& services_;
  const imaging::PosterAssets& assets_;
  const std::shared_ptr<net::TransferSlots> slots_;
  const std::stop_token stop_;
  const std::size_t links_;
  const std::size_t ahead_;
  const PlanAhead plan_ahead_;
  const std::size_t held_budget_;
  std::vector<std::uint32_t> seeds_;
  std::size_t next_ = 0;             // the first link not yet queued
  std::stop_source closing_source_;  // ends the waits of plans when the queue closes

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::size_t, std::shared_ptr<Entry>> entries_;
  bool closing_ = false;
  std::size_t held_bytes_ = 0;  // of the prepared titles not yet taken
  std::vector<std::thread> threads_;
};

// The bytes a prepared title holds in memory: its held files and its composite source.
std::size_t held_bytes_of(const PreparedTitle& prepared);

// How many threads prepare titles: one for the title being built and one for each title ahead,
// leaving one core to the run, but at least two (one title ahead) for any `ahead` above 0.
std::size_t prefetch_threads(int ahead);

}  // namespace reelnest::batch
