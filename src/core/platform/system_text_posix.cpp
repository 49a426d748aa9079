/*
 * Gives the program its arguments, environment values and random bytes on Linux, passing text on
 * byte for byte.
 */
#include <sys/random.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "core/platform/system_text.h"

namespace reelnest::platform {

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  // With an argc of 0 there is no program name to skip, and the range is empty.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::optional<std::string> environment_variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void fill_random_bytes(std::span<unsigned char> bytes) {
  // getrandom may return fewer bytes than asked for, so the loop moves past those received and
  // asks for the rest. An interrupted call is repeated.
  while (!bytes.empty()) {
    const ssize_t got = ::getrandom(bytes.data(), bytes.size(), 0);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw std::system_error(errno, std::generic_category(), "no random bytes");
    }
    bytes = bytes.subspan(static_cast<std::size_t>(got));
  }
}

}  // namespace reelnest::platform
