/*
 * Turns SIGINT into a callback on an ordinary thread: the handler counts and writes a byte to a
 * pipe, and the watcher blocked in read runs the callback. The callback may therefore lock or
 * allocate, which a signal handler must not. Pipe, counter and thread are ready before the handler
 * is installed.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>

#include "core/platform/interrupt.h"

namespace reelnest::platform {
namespace {

// A signal handler can reach nothing but process-wide values: the count of interrupts and the
// pipe that wakes the watching thread.
std::atomic<int> interrupts{0};
std::atomic<int> wake_fd{-1};

void on_interrupt(int) {
  // fetch_add returns the old count: 0 for the first interrupt, 1 for the second, which exits
  // without running exit handlers.
  if (interrupts.fetch_add(1) >= 1) {
    _exit(InterruptWatch::EXIT_INTERRUPTED);
  }
  const int fd = wake_fd.load();
  if (fd >= 0) {
    const char byte = 'i';
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  }
}

}  // namespace

struct InterruptWatch::State {
  int pipe_fds[2] = {-1, -1};
  struct sigaction previous {};
  std::thread watcher;
};

InterruptWatch::InterruptWatch(std::function<void()> on_first) : state_(std::make_unique<State>()) {
  if (pipe2(state_->pipe_fds, O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe");
  }
  interrupts = 0;
  wake_fd = state_->pipe_fds[1];
  state_->watcher = std::thread([read_fd = state_->pipe_fds[0], on_first = std::move(on_first)] {
    char byte = 0;
    for (;;) {
      const ssize_t got = read(read_fd, &byte, 1);
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got <= 0 || byte == 'q') {
        return;
      }
      on_first();
    }
  });
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &state_->previous);
}

InterruptWatch::~InterruptWatch() {
  // The old handler returns first, then 'q' ends the watcher. Joining before the closes keeps the
  // thread from reading a closed or reused descriptor.
  sigaction(SIGINT, &state_->previous, nullptr);
  wake_fd = -1;
  const char quit = 'q';
  [[maybe_unused]] const ssize_t written = write(state_->pipe_fds[1], &quit, 1);
  state_->watcher.join();
  close(state_->pipe_fds[0]);
  close(state_->pipe_fds[1]);
}

}  // namespace reelnest::platform
