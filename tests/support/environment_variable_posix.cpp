/*
 * Changes this process's environment through setenv and unsetenv, replacing the value a variable
 * already has.
 */
#include <cstdlib>

#include "support/environment_variable.h"

namespace reelnest::test {

void set_environment_variable(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 1);
}

void unset_environment_variable(const std::string& name) {
  ::unsetenv(name.c_str());
}

}  // namespace reelnest::test
