#include <stdlib.h>

#include "core/platform/windows_wide_text.h"
#include "support/environment_variable.h"

namespace reelnest::test {

// _wputenv_s changes the C library's copy and the process's environment block together.
void set_environment_variable(const std::string& name, const std::string& value) {
  ::_wputenv_s(platform::wide_from_utf8(name).c_str(), platform::wide_from_utf8(value).c_str());
}

// An empty value removes the variable.
void unset_environment_variable(const std::string& name) {
  ::_wputenv_s(platform::wide_from_utf8(name).c_str(), L"");
}

}  // namespace reelnest::test
