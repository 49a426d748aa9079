/*
 * Builds the target describing the process itself from three platform answers and the default
 * extraction limit; each call asks for the path again.
 */
#include "core/platform/executable.h"
#include "core/update/update_services.h"

namespace reelnest::update {

InstallTarget InstallTarget::running_program() {
  return InstallTarget{.executable = platform::running_executable_path(),
                       .executable_suffix = std::string(platform::executable_suffix()),
                       .replace = platform::replace_executable,
                       .max_extracted_bytes = MAX_EXTRACTED_BYTES};
}

}  // namespace reelnest::update
