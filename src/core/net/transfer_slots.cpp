/*
 * Counts taken slots under one mutex, while waiting takers sleep until give_back signals. Each
 * successful take needs one give_back.
 */
#include "core/net/transfer_slots.h"

#include <algorithm>

namespace reelnest::net {

TransferSlots::TransferSlots(std::size_t capacity)
    : capacity_(std::max<std::size_t>(1, capacity)) {}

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
  // The wait returns the predicate's last value, so a free slot is taken even after a stop
  // request.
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
    // At zero the unsigned count would wrap to its maximum and block later takers.
    if (taken_ > 0) {
      --taken_;
    }
  }
  freed_.notify_one();
}

}  // namespace reelnest::net
