#pragma once

#include <filesystem>
#include <vector>

#include "core/base/context.h"

namespace reelnest::imaging {

struct FolderIconRefresh {
  int refreshed = 0;                          // folders whose icon settings were written again
  std::vector<std::filesystem::path> failed;  // folders whose settings could not be written
};

// Sets the icon again (as set_folder_icon does) on `root` and on every folder under it that
// holds the program's foldericon.ico: a library that was moved or copied keeps its desktop.ini
// and .directory, but the GIO metadata store still names the icons at the old place, and a
// library built before the PNG existed gets it. Symbolic links are not followed; a folder that
// cannot be read is passed over with a WARNING line. Each failure is logged by set_folder_icon.
// Throws std::system_error when `root` is no folder.
FolderIconRefresh refresh_folder_icons(const base::Context& ctx, const std::filesystem::path& root);

}  // namespace reelnest::imaging
