/*
 * One rename is enough here, because POSIX rename replaces an existing target.
 */
#include "core/platform/file_replace.h"

namespace reelnest::platform {

void replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::rename(from, to);
}

}  // namespace reelnest::platform
