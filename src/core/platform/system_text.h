#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

// The text and randomness the program takes from the operating system, always as UTF-8: on
// Windows from the system's UTF-16 forms, never through the ANSI code page (which turns Persian
// into "???").
namespace reelnest::platform {

// The program's arguments after its own name. On Windows they are read from the UTF-16
// command line and `argc`/`argv` are not used.
std::vector<std::string> command_line_arguments(int argc, char** argv);

// The value of the environment variable `name`, or nothing when it is not set.
std::optional<std::string> environment_variable(const char* name);

// Fills `bytes` from the system's cryptographic random generator. Throws std::system_error
// when it fails.
void fill_random_bytes(std::span<unsigned char> bytes);

}  // namespace reelnest::platform
