/*
 * Makes a folder tree durable in a fixed order: file data, folder entries, then the seal's rename.
 * Each disk step goes through `steps`, and an exception from any step before the rename leaves the
 * seal unnamed.
 */
#include "core/platform/durable_folder.h"

#include <algorithm>

#include "core/base/utf8_path.h"

namespace reelnest::platform {

void seal_folder_tree(const std::filesystem::path& folder, const StagedFile& seal,
                      std::span<const std::filesystem::path> also_sync,
                      std::span<const std::string> already_flushed, FileSystemSteps& steps) {
  namespace fs = std::filesystem;
  const auto flushed_before = [&](const fs::path& file) {
    // The listed names count only directly in `folder`; a file of the same name in a subfolder is
    // still flushed.
    return file.parent_path() == folder &&
           std::find(already_flushed.begin(), already_flushed.end(),
                     base::utf8_of(file.filename())) != already_flushed.end();
  };
  std::vector<fs::path> folders{folder};
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    // The iterator does not enter linked folders, so they are not synced either.
    if (entry.is_directory() && !entry.is_symlink()) {
      folders.push_back(entry.path());
    } else if (entry.is_regular_file() && entry.path() != seal.temporary &&
               !flushed_before(entry.path())) {
      steps.flush_file_data(entry.path());
    }
  }
  for (const fs::path& each : folders) {
    steps.sync_folder(each);
  }
  for (const fs::path& each : also_sync) {
    steps.sync_folder(each);
  }
  steps.rename(seal.temporary, seal.target);
  steps.sync_folder(seal.target.parent_path());
}

}  // namespace reelnest::platform
