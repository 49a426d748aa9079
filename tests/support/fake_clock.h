/*
 * Gives tests a clock that stands still until set() or advance() moves it, starting at the
 * system_clock epoch unless a time is given.
 */
#pragma once

#include <chrono>

#include "core/base/clock.h"

namespace reelnest::test {

class FakeClock final : public base::Clock {
 public:
  explicit FakeClock(std::chrono::system_clock::time_point now = {}) : now_(now) {}
  std::chrono::system_clock::time_point now() const override { return now_; }
  void set(std::chrono::system_clock::time_point now) { now_ = now; }
  void advance(std::chrono::system_clock::duration by) { now_ += by; }

 private:
  std::chrono::system_clock::time_point now_;
};

}  // namespace reelnest::test
