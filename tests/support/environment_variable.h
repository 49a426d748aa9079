#pragma once

#include <string>

namespace reelnest::test {

// Sets or removes a variable of this process's environment, seen both by the C library
// (std::getenv, which libraries such as fontconfig read) and by the operating system (what the
// program reads on Windows and what a child process inherits). Names and values are UTF-8.
void set_environment_variable(const std::string& name, const std::string& value);
void unset_environment_variable(const std::string& name);

}  // namespace reelnest::test
