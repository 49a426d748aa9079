/*
 * Holds back threads until their requests may start. One mutex guards the token count, the rate
 * and the pause, and waiting threads share one condition variable that releases the mutex while
 * they sleep. Tokens are not added by a timer but worked out from the time passed whenever a
 * method calls refill.
 */
#include "core/metadata/tmdb_gate.h"

#include <algorithm>
#include <cmath>

namespace reelnest::metadata {
namespace {

double usable_rate(double requests_per_second) {
  // The comparisons are false for NaN.
  return requests_per_second >= TmdbGate::MIN_REQUESTS_PER_SECOND &&
                 requests_per_second <= TmdbGate::MAX_REQUESTS_PER_SECOND
             ? requests_per_second
             : TmdbGate::DEFAULT_REQUESTS_PER_SECOND;
}

// A rate of 35 holds 7 tokens. A rate of 1 would give 0, and acquire, which needs a whole token,
// would never return; hence the minimum of one.
double capacity_for(double rate) {
  return std::max(1.0, std::floor(rate / 5.0));
}

}  // namespace

TmdbGate::TmdbGate(double requests_per_second)
    : rate_(usable_rate(requests_per_second)),
      capacity_(capacity_for(rate_)),
      tokens_(capacity_),
      refilled_(Clock::now()),
      paused_until_(refilled_) {}

void TmdbGate::set_rate(double requests_per_second) {
  const std::lock_guard lock(mutex_);
  // Credits the time so far at the old rate before the new one applies.
  refill(Clock::now());
  rate_ = usable_rate(requests_per_second);
  capacity_ = capacity_for(rate_);
  tokens_ = std::min(tokens_, capacity_);
}

double TmdbGate::rate() const {
  const std::lock_guard lock(mutex_);
  return rate_;
}

void TmdbGate::refill(Clock::time_point now) {
  // After pause_for, refilled_ can lie in the future; until then nothing is added.
  if (now <= refilled_) {
    return;
  }
  const std::chrono::duration<double> passed = now - refilled_;
  tokens_ = std::min(capacity_, tokens_ + passed.count() * rate_);
  refilled_ = now;
}

void TmdbGate::acquire(std::size_t count) {
  std::unique_lock lock(mutex_);
  while (count > 0) {
    const Clock::time_point now = Clock::now();
    if (now < paused_until_) {
      // Woken early when a longer pause is set; the loop then waits that one out.
      paused_.wait_until(lock, paused_until_);
      continue;
    }
    refill(now);
    if (tokens_ >= 1.0) {
      tokens_ -= 1.0;
      --count;
      continue;
    }
    // With 0.3 tokens at rate 35, the missing 0.7 takes 20 ms. The loop then checks again, as
    // another thread may have taken the token.
    const std::chrono::duration<double> until_next((1.0 - tokens_) / rate_);
    paused_.wait_for(lock, until_next);
  }
}

void TmdbGate::pause_for(std::chrono::milliseconds wait) {
  const std::lock_guard lock(mutex_);
  const Clock::time_point now = Clock::now();
  refill(now);
  const std::chrono::milliseconds bounded =
      std::clamp<std::chrono::milliseconds>(wait, std::chrono::milliseconds::zero(), LONGEST_PAUSE);
  paused_until_ = std::max(paused_until_, now + bounded);
  // The bucket does not fill during the pause: after it, requests start at the rate again.
  tokens_ = std::min(tokens_, 1.0);
  refilled_ = std::max(refilled_, paused_until_);
  paused_.notify_all();
}

}  // namespace reelnest::metadata
