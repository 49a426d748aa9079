#include "core/net/transfer_slots.h"

#include <algorithm>

namespace reelnest::net {

TransferSlots::TransferSlots(std::size_t capacity, std::size_t body_budget)
    : capacity_(std::max<std::size_t>(1, capacity)), body_budget_(body_budget) {}

bool TransferSlots::try_take() {
  const std::lock_guard lock(mutex_);
  if (taken_ >= capacity_) {
    return false;
  }
  ++taken_;
  return true;
}

bool TransferSlots::take(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  if (!freed_.wait(lock, stop, [this] { return taken_ < capacity_; })) {
    return false;
  }
  ++taken_;
  return true;
}

bool TransferSlots::take_within(std::stop_token stop, std::chrono::milliseconds longest) {
  std::unique_lock lock(mutex_);
  if (!freed_.wait_for(lock, stop, longest, [this] { return taken_ < capacity_; })) {
    return false;
  }
  ++taken_;
  return true;
}

void TransferSlots::give_back() {
  {
    const std::lock_guard lock(mutex_);
    if (taken_ > 0) {
      --taken_;
    }
  }
  freed_.notify_one();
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
