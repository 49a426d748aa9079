#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace reelnest::test {

// A program started as a child process in `work_dir`, its standard input /dev/null and its
// output in two files, to be waited for or killed. Killed with SIGKILL when it is dropped while
// running.
class ChildProcess {
 public:
  struct Files {
    std::filesystem::path work_dir;
    std::filesystem::path out;
    std::filesystem::path err;
  };

  // `arguments` start with the program's own name; `environment` is the whole environment
  // ("NAME=value"). Throws std::system_error when it cannot be started.
  ChildProcess(const std::filesystem::path& program, std::vector<std::string> arguments,
               std::vector<std::string> environment, const Files& files);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // Whether it has ended by itself; it is reaped then.
  bool ended();
  // SIGKILL, then reaped. Answers whether it was still running when the signal went.
  bool kill_now();
  // Its exit status once it ends within `limit`; killed and nothing otherwise. A child ended by
  // a signal has the status 128 + the signal's number.
  std::optional<int> wait_for(std::chrono::milliseconds limit);
  // The status of a child that ended by itself.
  std::optional<int> status() const { return status_; }

  // What the child used, once it ended: user and system time, and its peak resident memory.
  struct Usage {
    double cpu_seconds = 0;
    long peak_rss_kb = 0;
  };
  // Waits for it to end by itself; its exit status (128 + a signal's number) and what it used.
  int wait(Usage& usage);

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::optional<int> status_;
};

}  // namespace reelnest::test
