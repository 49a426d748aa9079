/*
 * Describes the running program as an install target, from what the platform layer says of its
 * path, file naming and package ownership.
 */
#include <utility>

#include "core/platform/executable.h"
#include "core/update/update_services.h"

namespace reelnest::update {

InstallTarget InstallTarget::running_program() {
  std::filesystem::path executable = platform::running_executable_path();
  // Asked before the result is built, because `executable` is moved into it and could not be
  // relied on afterwards.
  const bool package_managed = platform::installed_by_package_manager(executable);
  return InstallTarget{.executable = std::move(executable),
                       .naming = {.suffix = std::string(platform::executable_suffix()),
                                  .ignore_case = platform::file_names_ignore_case()},
                       .replace = platform::replace_executable,
                       .max_extracted_bytes = MAX_EXTRACTED_BYTES,
                       .package_managed = package_managed};
}

}  // namespace reelnest::update
