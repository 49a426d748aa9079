#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace reelnest::crash {

// A program started as a child process in `work_dir`, its standard input /dev/null and its
// output in two files, to be waited for or killed. Killed with SIGKILL when it is dropped while
// running.
class CliChild {
 public:
  struct Files {
    std::filesystem::path work_dir;
    std::filesystem::path out;
    std::filesystem::path err;
  };

  // `arguments` start with the program's own name; `environment` is the whole environment
  // ("NAME=value"). Throws std::system_error when it cannot be started.
  CliChild(const std::filesystem::path& program, std::vector<std::string> arguments,
           std::vector<std::string> environment, const Files& files);
  CliChild(const CliChild&) = delete;
  CliChild& operator=(const CliChild&) = delete;
  ~CliChild();

  // Whether it has ended by itself; it is reaped then.
  bool ended();
  // SIGKILL, then reaped. Answers whether it was still running when the signal went.
  bool kill_now();
  // Its exit status once it ends within `limit`; killed and nothing otherwise. A child ended by
  // a signal has the status 128 + the signal's number.
  std::optional<int> wait_for(std::chrono::milliseconds limit);
  // The status of a child that ended by itself.
  std::optional<int> status() const { return status_; }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::optional<int> status_;
};

}  // namespace reelnest::crash
