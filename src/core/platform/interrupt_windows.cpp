#include <windows.h>

#include <atomic>

#include "core/platform/interrupt.h"

namespace reelnest::platform {
namespace {

// The console calls its handler on a thread of its own and passes it nothing of ours.
std::atomic<int> interrupts{0};
std::function<void()>* first_interrupt = nullptr;

BOOL WINAPI on_console_event(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
    return FALSE;
  }
  if (interrupts.fetch_add(1) >= 1) {
    ExitProcess(InterruptWatch::EXIT_INTERRUPTED);
  }
  if (first_interrupt != nullptr) {
    (*first_interrupt)();
  }
  return TRUE;
}

}  // namespace

struct InterruptWatch::State {
  std::function<void()> on_first;
};

InterruptWatch::InterruptWatch(std::function<void()> on_first)
    : state_(std::make_unique<State>(State{std::move(on_first)})) {
  interrupts = 0;
  first_interrupt = &state_->on_first;
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

InterruptWatch::~InterruptWatch() {
  SetConsoleCtrlHandler(on_console_event, FALSE);
  first_interrupt = nullptr;
}

}  // namespace reelnest::platform
