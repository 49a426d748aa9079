#pragma once

#include <functional>
#include <memory>

// Ctrl+C on a terminal program.
namespace reelnest::platform {

// While it lives, the first interrupt (Ctrl+C) calls `on_first` on a thread of its own, so the
// program can stop at its next safe point; a second one ends the process at once with exit
// status 130. One at a time.
class InterruptWatch {
 public:
  explicit InterruptWatch(std::function<void()> on_first);
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;
  ~InterruptWatch();

  // The exit status of a program ended by an interrupt.
  static constexpr int EXIT_INTERRUPTED = 130;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace reelnest::platform
