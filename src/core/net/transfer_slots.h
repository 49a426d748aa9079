#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stop_token>

namespace reelnest::net {

// At most `capacity` transfers at once among the requests that name the same slots, from any
// thread and across calls (the run's image requests share one), and a budget of body bytes that
// rounds of transfers claim before they start: the most their bodies may hold. Thread-safe.
class TransferSlots {
 public:
  static constexpr std::size_t DEFAULT_IMAGE_TRANSFERS = 8;
  // What the image rounds in flight may hold in bodies at once, besides the decoding.
  static constexpr std::size_t DEFAULT_BODY_BUDGET = 512 * 1024 * 1024;

  explicit TransferSlots(std::size_t capacity = DEFAULT_IMAGE_TRANSFERS,
                         std::size_t body_budget = DEFAULT_BODY_BUDGET);
  TransferSlots(const TransferSlots&) = delete;
  TransferSlots& operator=(const TransferSlots&) = delete;

  std::size_t capacity() const { return capacity_; }
  // Takes a slot without waiting; false when all are taken.
  bool try_take();
  // Waits for a slot; false when `stop` asked for the end first.
  bool take(std::stop_token stop);
  // Waits at most `longest` for a slot; false when none came or `stop` asked for the end.
  bool take_within(std::stop_token stop, std::chrono::milliseconds longest);
  void give_back();

  std::size_t body_budget() const { return body_budget_; }
  // Claims `bytes` of the body budget; waits while the claims of others would take it past the
  // budget. A claim with nothing else claimed always passes, so one larger than the budget runs
  // alone. false (and nothing claimed) when `stop` asked for the end first.
  bool claim_bytes(std::stop_token stop, std::size_t bytes);
  void release_bytes(std::size_t bytes);
  std::size_t claimed_bytes();

 private:
  std::mutex mutex_;
  std::condition_variable_any freed_;     // a slot given back
  std::condition_variable_any released_;  // claimed bytes given back
  const std::size_t capacity_;
  const std::size_t body_budget_;
  std::size_t taken_ = 0;
  std::size_t claimed_ = 0;
};

// A claim on the slots' body budget, given back when this ends; none without slots.
class ClaimedBytes {
 public:
  ClaimedBytes(std::shared_ptr<TransferSlots> slots, std::stop_token stop, std::size_t bytes);
  ClaimedBytes(const ClaimedBytes&) = delete;
  ClaimedBytes& operator=(const ClaimedBytes&) = delete;
  ~ClaimedBytes();

 private:
  std::shared_ptr<TransferSlots> slots_;
  std::size_t bytes_ = 0;
};

}  // namespace reelnest::net
