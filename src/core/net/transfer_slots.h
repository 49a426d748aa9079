#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stop_token>

namespace reelnest::net {

// At most `capacity` transfers at once among the requests that name the same slots, from any
// thread and across calls (the run's image requests share one). Thread-safe.
class TransferSlots {
 public:
  static constexpr std::size_t DEFAULT_IMAGE_TRANSFERS = 8;

  explicit TransferSlots(std::size_t capacity = DEFAULT_IMAGE_TRANSFERS);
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

 private:
  std::mutex mutex_;
  std::condition_variable_any freed_;
  const std::size_t capacity_;
  std::size_t taken_ = 0;
};

}  // namespace reelnest::net
