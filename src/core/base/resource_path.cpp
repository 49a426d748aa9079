/*
 * Finds the resource folder by trying two places relative to the executable before settling for
 * the working directory.
 */
#include "core/base/resource_path.h"

namespace reelnest::base {

std::filesystem::path find_resource_dir(const std::filesystem::path& executable_dir) {
  std::error_code error;
  const std::filesystem::path packaged = executable_dir / "resources";
  // An empty executable folder is passed over, since the joined path would then be relative to the
  // working directory. The error_code overload makes a failed lookup count as no folder instead of
  // throwing.
  if (!executable_dir.empty() && std::filesystem::is_directory(packaged, error)) {
    return packaged;
  }
  // The install rules put the resources here, relative to the programs in bin/.
  const std::filesystem::path installed =
      (executable_dir / ".." / "share" / "reelnest").lexically_normal();
  if (!executable_dir.empty() && std::filesystem::is_directory(installed, error)) {
    return installed;
  }
  return std::filesystem::current_path();
}

std::filesystem::path resource_path(const std::filesystem::path& resource_dir,
                                    const std::filesystem::path& relative_path) {
  // An absolute `relative_path` replaces the folder, as operator/ does.
  return resource_dir / relative_path;
}

}  // namespace reelnest::base
