/*
 * Starts a program with fork and execve and collects its end with waitpid or wait4. A child can be
 * reaped once, so ended, kill_now and wait record that in reaped_ and keep the decoded result in
 * status_. wait_for polls through ended and falls back on kill_now at its deadline, and the
 * destructor kills what has not been reaped.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "support/child_process.h"

namespace reelnest::test {
namespace {

// The pointers lead into the strings of `texts`, which must outlive them unchanged. exec needs the
// closing null.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

// A child killed by signal 9 gives 137, one that calls exit(3) gives 3.
int status_of(int wait_status) {
  if (WIFEXITED(wait_status)) {
    return WEXITSTATUS(wait_status);
  }
  return 128 + WTERMSIG(wait_status);
}

constexpr std::chrono::milliseconds POLL_PAUSE{1};

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, std::vector<std::string> arguments,
                           std::vector<std::string> environment, const Files& files) {
  // Everything that allocates is prepared before the fork, because the child may not allocate.
  std::vector<char*> argv = pointers_to(arguments);
  std::vector<char*> envp = pointers_to(environment);
  const std::string program_file = program.string();
  const std::string work_dir = files.work_dir.string();
  const std::string out_file = files.out.string();
  const std::string err_file = files.err.string();
  pid_ = fork();
  if (pid_ == 0) {
    // Only async-signal-safe calls between fork and exec: the fake servers' threads are not
    // copied into the child.
    const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    // The output files are opened before chdir, so their relative paths count from the parent's
    // directory. A failure here shows up as exit status 126, and a failed exec as 127, not as an
    // exception.
    if (out < 0 || err < 0 || in < 0 || chdir(work_dir.c_str()) != 0 || dup2(in, 0) < 0 ||
        dup2(out, 1) < 0 || dup2(err, 2) < 0) {
      _exit(126);
    }
    execve(program_file.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  if (pid_ < 0) {
    // After this throw no destructor runs, so a pid_ of -1 never reaches kill.
    throw std::system_error(errno, std::generic_category(), "fork");
  }
}

ChildProcess::~ChildProcess() {
  if (!reaped_) {
    kill_now();
  }
}

bool ChildProcess::ended() {
  if (reaped_) {
    return true;
  }
  int wait_status = 0;
  const pid_t reaped = waitpid(pid_, &wait_status, WNOHANG);
  if (reaped == pid_) {
    reaped_ = true;
    status_ = status_of(wait_status);
  }
  return reaped_;
}

bool ChildProcess::kill_now() {
  if (ended()) {
    return false;
  }
  ::kill(pid_, SIGKILL);
  int wait_status = 0;
  while (waitpid(pid_, &wait_status, 0) == -1 && errno == EINTR) {
  }
  reaped_ = true;
  // A child that ended just before the signal ended by itself.
  if (!(WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == SIGKILL)) {
    status_ = status_of(wait_status);
    return false;
  }
  return true;
}

std::optional<int> ChildProcess::wait_for(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!ended()) {
    // When the child ends just before the signal, kill_now answers false and the next ended() lets
    // the loop finish with its real status.
    if (std::chrono::steady_clock::now() >= deadline && kill_now()) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(POLL_PAUSE);
  }
  return status_;
}

int ChildProcess::wait(Usage& usage) {
  int wait_status = 0;
  rusage used{};
  // The kernel hands out a child's usage as it is reaped, so this must be the call that reaps it.
  while (wait4(pid_, &wait_status, 0, &used) == -1 && errno == EINTR) {
  }
  reaped_ = true;
  status_ = status_of(wait_status);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  usage.cpu_seconds = seconds(used.ru_utime) + seconds(used.ru_stime);
  usage.peak_rss_kb = used.ru_maxrss;
  return *status_;
}

}  // namespace reelnest::test
