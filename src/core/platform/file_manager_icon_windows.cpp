/*
 * Reports success without touching either path, so callers need no platform check.
 */
#include "core/platform/file_manager_icon.h"

namespace reelnest::platform {

std::optional<FileManagerIconFailure> set_file_manager_folder_icon(
    const std::filesystem::path& /*folder*/, const std::filesystem::path& /*icon_file*/) {
  return std::nullopt;
}

}  // namespace reelnest::platform
