#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace reelnest::net {

// How slots grow while answers are slow: a transfer that waits for its answer holds its slot
// without using the link, so more of them keep it busy. One slot more for each `wait_per_slot`
// that recent answers kept their transfers waiting, up to `most`; and never more than
// `most_per_host` held for transfers to one host, whatever the wait.
struct SlotGrowth {
  std::size_t most = 32;
  std::size_t most_per_host = 24;
  std::chrono::milliseconds wait_per_slot{10};
};

// At most `capacity` transfers at once among the requests that name the same slots, from any
// thread and across calls (the run's image requests share one), and a budget of body bytes that
// rounds of transfers claim before they start: the most their bodies may hold. With a growth,
// the capacity follows the answers' wait (see SlotGrowth). Thread-safe.
class TransferSlots {
 public:
  static constexpr std::size_t DEFAULT_IMAGE_TRANSFERS = 8;
  // What the image rounds in flight may hold in bodies at once, besides the decoding.
  static constexpr std::size_t DEFAULT_BODY_BUDGET = 512 * 1024 * 1024;

  explicit TransferSlots(std::size_t capacity = DEFAULT_IMAGE_TRANSFERS,
                         std::size_t body_budget = DEFAULT_BODY_BUDGET,
                         std::optional<SlotGrowth> growth = std::nullopt);
  TransferSlots(const TransferSlots&) = delete;
  TransferSlots& operator=(const TransferSlots&) = delete;

  // How many transfers may run at once now.
  std::size_t capacity();
  // Takes a slot for a transfer to `host` without waiting; false when all are taken (or all
  // that host may hold).
  bool try_take(std::string_view host = {});
  // Waits for a slot; false when `stop` asked for the end first.
  bool take(std::stop_token stop, std::string_view host = {});
  // Waits at most `longest` for a slot; false when none came or `stop` asked for the end.
  bool take_within(std::stop_token stop, std::chrono::milliseconds longest,
                   std::string_view host = {});
  // Gives back a slot taken for `host`.
  void give_back(std::string_view host = {});
  // A transfer's answer came `wait` after its request was sent: the slots grow or shrink to it.
  void note_answer_wait(std::chrono::milliseconds wait);

  std::size_t body_budget() const { return body_budget_; }
  // Claims `bytes` of the body budget; waits while the claims of others would take it past the
  // budget. A claim with nothing else claimed always passes, so one larger than the budget runs
  // alone. false (and nothing claimed) when `stop` asked for the end first.
  bool claim_bytes(std::stop_token stop, std::size_t bytes);
  void release_bytes(std::size_t bytes);
  std::size_t claimed_bytes();

 private:
  std::size_t capacity_now() const;            // under the lock
  bool free_for(std::string_view host) const;  // under the lock
  void take_for(std::string_view host);        // under the lock

  std::mutex mutex_;
  std::condition_variable_any freed_;     // a slot given back, or more of them
  std::condition_variable_any released_;  // claimed bytes given back
  const std::size_t capacity_;
  const std::size_t body_budget_;
  const std::optional<SlotGrowth> growth_;
  std::chrono::milliseconds answer_wait_{0};  // recent answers' wait, smoothed
  bool answered_ = false;                     // answer_wait_ holds a measure
  std::size_t taken_ = 0;
  std::map<std::string, std::size_t, std::less<>> taken_by_host_;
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
