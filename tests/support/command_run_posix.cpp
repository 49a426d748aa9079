/*
 * Runs a program to its end with posix_spawnp and returns its output together with its exit
 * status. The child writes into an unlinked temporary file, which is read back once waitpid has
 * reported the end. The file also holds a quoting helper for shell command lines and a lookup of
 * programs on PATH.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/platform/process.h"
#include "support/command_run.h"

extern char** environ;

namespace reelnest::test {
namespace {

// The result points into `texts`, so the strings must stay alive and unchanged until the spawn has
// returned.
std::vector<char*> pointers_of(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

CommandResult run_command(const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment) {
  std::vector<std::string> argv_texts = arguments;
  std::vector<std::string> env_texts;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    env_texts.emplace_back(*entry);
  }
  env_texts.insert(env_texts.end(), environment.begin(), environment.end());
  std::vector<char*> argv = pointers_of(argv_texts);
  std::vector<char*> envp = pointers_of(env_texts);

  // The output goes to a file rather than a pipe: a program that leaves a daemon behind
  // (ntfs-3g) would keep a pipe open after it exits.
  char output_name[] = "/tmp/reelnest-command-XXXXXX";
  const int output_fd = ::mkstemp(output_name);
  if (output_fd < 0) {
    return {-1, std::string("mkstemp: ") + std::strerror(errno)};
  }
  ::unlink(output_name);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both streams share one open file and therefore one write position, which keeps their output in
  // the order written.
  posix_spawn_file_actions_adddup2(&actions, output_fd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output_fd, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t child = 0;
  // posix_spawnp returns the error number itself and does not report through errno. `arguments`
  // must not be empty, as its first entry names the program.
  const int error = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  CommandResult result{-1, {}};
  if (error != 0) {
    ::close(output_fd);
    result.output = "cannot start " + arguments[0] + ": " + std::strerror(error);
    return result;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) == -1 && errno == EINTR) {
  }
  char buffer[4096];
  for (off_t at = 0;;) {
    // pread takes its own position and leaves the shared one alone, so a daemon still writing to
    // the file is not disturbed.
    const ssize_t n = ::pread(output_fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      break;
    }
    result.output.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  ::close(output_fd);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool has_program(const std::string& name) {
  return platform::find_program_on_path(name).has_value();
}

std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // A quote inside the text closes the word, adds an escaped quote and opens it again: it's
    // becomes 'it'\''s'. An empty text gives ''.
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

}  // namespace reelnest::test
