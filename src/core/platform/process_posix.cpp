/*
 * Starts programs with posix_spawnp and looks them up on PATH. A started program runs beside this
 * one, while a small detached thread waits for it to end. The lookup is separate from the start:
 * it tests candidates in PATH order and returns the first that is a regular, executable file.
 */
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "core/base/utf8_path.h"
#include "core/platform/process.h"

extern char** environ;

namespace reelnest::platform {

void start_detached_process(const std::filesystem::path& program,
                            const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const auto& argument : arguments) {
    // The pointers borrow the text of `arguments`, which outlives the call. The cast only
    // satisfies the parameter type.
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  // The null pointer marks the end of the argument list.
  argv.push_back(nullptr);

  const std::string file = base::utf8_of(program);
  pid_t child = 0;
  // posix_spawnp searches PATH only for a name without a slash, as the shell would.
  const int error = ::posix_spawnp(&child, file.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (error != 0) {
    throw std::system_error(error, std::generic_category(), "cannot start " + file);
  }
  // Nobody waits for the program, yet its exit status must be collected or it stays a zombie.
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) == -1 && errno == EINTR) {
    }
  }).detach();
}

std::optional<std::filesystem::path> find_program_on_path(std::string_view name) {
  const auto is_startable = [](const std::filesystem::path& candidate) {
    // Folders often carry the execute permission too, hence the test for a regular file.
    struct stat info {};
    return ::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(candidate.c_str(), X_OK) == 0;
  };
  const std::filesystem::path program = base::path_from_utf8(name);
  if (name.find('/') != std::string_view::npos) {
    return is_startable(program) ? std::optional(program) : std::nullopt;
  }
  const char* path_variable = std::getenv("PATH");
  const std::string_view folders = path_variable != nullptr ? path_variable : "/bin:/usr/bin";
  std::size_t start = 0;
  // The comparison includes the end so that a trailing empty entry counts: in "/bin:" the second
  // entry starts at 5, the length, and is searched as the current folder.
  while (start <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    // An empty entry names the current folder.
    const std::string_view folder = folders.substr(start, end - start);
    const std::filesystem::path candidate =
        (folder.empty() ? std::filesystem::path(".") : base::path_from_utf8(folder)) / program;
    if (is_startable(candidate)) {
      return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace reelnest::platform
