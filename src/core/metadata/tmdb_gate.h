#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace reelnest::metadata {

// The one gate every TMDB request of the program passes before it starts, from any thread: a
// token bucket (`requests_per_second`, holding at most a fifth of a second's worth, one token at
// least) and a pause that a throttled answer (HTTP 429) imposes on every request, not only on
// the one that got it. Thread-safe.
class TmdbGate {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr double DEFAULT_REQUESTS_PER_SECOND = 35.0;
  // Below one a second a batch crawls; above fifty TMDB throttles.
  static constexpr double MIN_REQUESTS_PER_SECOND = 1.0;
  static constexpr double MAX_REQUESTS_PER_SECOND = 50.0;
  // Longer than TMDB ever asks to wait; it keeps a pause's end within the clock's range.
  static constexpr std::chrono::minutes LONGEST_PAUSE{10};

  explicit TmdbGate(double requests_per_second = DEFAULT_REQUESTS_PER_SECOND);
  TmdbGate(const TmdbGate&) = delete;
  TmdbGate& operator=(const TmdbGate&) = delete;

  // A rate outside MIN_REQUESTS_PER_SECOND to MAX_REQUESTS_PER_SECOND, or not a number, keeps
  // the default.
  void set_rate(double requests_per_second);
  double rate() const;
  // Blocks until `count` more requests may start.
  void acquire(std::size_t count = 1);
  // No request starts before `wait` from now has passed (a longer pause already set stays). A
  // wait longer than LONGEST_PAUSE is that long; one below zero is none.
  void pause_for(std::chrono::milliseconds wait);

 private:
  void refill(Clock::time_point now);

  mutable std::mutex mutex_;
  std::condition_variable paused_;
  double rate_;
  double capacity_;
  double tokens_;
  Clock::time_point refilled_;
  Clock::time_point paused_until_;
};

}  // namespace reelnest::metadata
