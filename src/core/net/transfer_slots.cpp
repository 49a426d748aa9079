/*
 * Keeps two limits under one mutex, slots and claimed body bytes, each with its own condition
 * variable. The taking calls test free_for and count with take_for under the same hold of the
 * lock, so two threads cannot both get the last slot. give_back must name the host that the take
 * named, or that host's count stays too high. Measured answer waits move the limit that
 * capacity_now works out.
 */
#include "core/net/transfer_slots.h"

#include <algorithm>

namespace reelnest::net {

namespace {

// The weight of the newest answer in the smoothed wait: about the last eight answers count.
constexpr int WAIT_SMOOTHING = 8;

}  // namespace

TransferSlots::TransferSlots(std::size_t capacity, std::size_t body_budget,
                             std::optional<SlotGrowth> growth)
    : capacity_(std::max<std::size_t>(1, capacity)), body_budget_(body_budget), growth_(growth) {}

std::size_t TransferSlots::capacity_now() const {
  if (!growth_ || growth_->wait_per_slot.count() <= 0) {
    return capacity_;
  }
  // Whole slots only: with a capacity of 8, 10 ms per slot and a smoothed wait of 45 ms, 4 are
  // added and 12 may run.
  const auto extra = static_cast<std::size_t>(answer_wait_ / growth_->wait_per_slot);
  // The outer max keeps the base capacity even when `most` is set below it.
  return std::max(capacity_, std::min(growth_->most, capacity_ + extra));
}

bool TransferSlots::free_for(std::string_view host) const {
  // The limit can shrink below what is already taken. Nobody loses a slot then; new takers wait
  // until enough have come back.
  if (taken_ >= capacity_now()) {
    return false;
  }
  // The limit per host belongs to the growth, and a transfer without a host counts only towards
  // the total.
  if (!growth_ || host.empty()) {
    return true;
  }
  const auto held = taken_by_host_.find(host);
  return held == taken_by_host_.end() ||
         held->second < std::max<std::size_t>(1, growth_->most_per_host);
}

void TransferSlots::take_for(std::string_view host) {
  ++taken_;
  if (!host.empty()) {
    const auto held = taken_by_host_.find(host);
    if (held == taken_by_host_.end()) {
      taken_by_host_.emplace(std::string(host), 1);
    } else {
      ++held->second;
    }
  }
}

std::size_t TransferSlots::capacity() {
  const std::lock_guard lock(mutex_);
  return capacity_now();
}

bool TransferSlots::try_take(std::string_view host) {
  const std::lock_guard lock(mutex_);
  if (!free_for(host)) {
    return false;
  }
  take_for(host);
  return true;
}

bool TransferSlots::take(std::stop_token stop, std::string_view host) {
  std::unique_lock lock(mutex_);
  // The wait returns the predicate's last result, so a free slot is taken even when a stop was
  // already asked for.
  if (!freed_.wait(lock, stop, [&] { return free_for(host); })) {
    return false;
  }
  take_for(host);
  return true;
}

bool TransferSlots::take_within(std::stop_token stop, std::chrono::milliseconds longest,
                                std::string_view host) {
  std::unique_lock lock(mutex_);
  if (!freed_.wait_for(lock, stop, longest, [&] { return free_for(host); })) {
    return false;
  }
  take_for(host);
  return true;
}

void TransferSlots::give_back(std::string_view host) {
  {
    const std::lock_guard lock(mutex_);
    if (taken_ > 0) {
      --taken_;
    }
    if (const auto held = taken_by_host_.find(host); held != taken_by_host_.end()) {
      // Dropping a host at zero keeps the map to hosts that hold slots now.
      if (--held->second == 0) {
        taken_by_host_.erase(held);
      }
    }
  }
  // A waiter for another host may be the one that can go now.
  freed_.notify_all();
}

void TransferSlots::note_answer_wait(std::chrono::milliseconds wait) {
  if (!growth_) {
    return;
  }
  bool grew = false;
  {
    const std::lock_guard lock(mutex_);
    const std::size_t before = capacity_now();
    const std::chrono::milliseconds sample = std::max(wait, std::chrono::milliseconds(0));
    // The first answer counts whole. After that 80 ms followed by an answer at once gives (80 * 7
    // + 0) / 8 = 70 ms.
    answer_wait_ =
        answered_ ? (answer_wait_ * (WAIT_SMOOTHING - 1) + sample) / WAIT_SMOOTHING : sample;
    answered_ = true;
    grew = capacity_now() > before;
  }
  // Only a higher limit can let a waiter go, so a lower one wakes nobody.
  if (grew) {
    freed_.notify_all();
  }
}

bool TransferSlots::claim_bytes(std::stop_token stop, std::size_t bytes) {
  std::unique_lock lock(mutex_);
  if (!released_.wait(lock, stop,
                      [&] { return claimed_ == 0 || claimed_ + bytes <= body_budget_; })) {
    return false;
  }
  claimed_ += bytes;
  return true;
}

void TransferSlots::release_bytes(std::size_t bytes) {
  {
    const std::lock_guard lock(mutex_);
    // Clamped, because the unsigned count would wrap round if more were released than is claimed.
    claimed_ -= std::min(claimed_, bytes);
  }
  // Claims of any size may wait: each looks again.
  released_.notify_all();
}

std::size_t TransferSlots::claimed_bytes() {
  const std::lock_guard lock(mutex_);
  return claimed_;
}

ClaimedBytes::ClaimedBytes(std::shared_ptr<TransferSlots> slots, std::stop_token stop,
                           std::size_t bytes)
    : slots_(std::move(slots)) {
  // After a stopped claim bytes_ stays 0, and the destructor gives nothing back.
  if (slots_ && slots_->claim_bytes(std::move(stop), bytes)) {
    bytes_ = bytes;
  }
}

ClaimedBytes::~ClaimedBytes() {
  if (bytes_ > 0) {
    slots_->release_bytes(bytes_);
  }
}

}  // namespace reelnest::net
