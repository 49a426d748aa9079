/*
 * Finds title folders by the IMDb code in their marker file, so the folder's own name plays no
 * part. Both functions apply the same guards and list one level of `base_dir`; the first stops at
 * the first match, while the second goes on and reads the mode and completion markers of each
 * match as well.
 */
#include "core/batch/marker_scan.h"

#include <string>

#include "core/batch/title_markers.h"

namespace reelnest::batch {
namespace {

namespace fs = std::filesystem;

// An entry whose type cannot be read counts as no folder, so it is skipped and the scan goes on.
bool is_folder(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.is_directory(error);
}

}  // namespace

std::optional<fs::path> find_existing_folder_by_imdb(const base::Context& context,
                                                     const fs::path& base_dir,
                                                     std::string_view imdb_code) {
  std::error_code error;
  if (base_dir.empty() || imdb_code.empty() || !fs::is_directory(base_dir, error)) {
    return std::nullopt;
  }
  // The type check uses an error code, but opening and advancing this iterator throw on failure;
  // the catch turns that into "not found".
  try {
    for (const fs::directory_entry& entry : fs::directory_iterator(base_dir)) {
      if (is_folder(entry) &&
          read_marker(entry.path(), IMDB_ID_MARKER, &context.log) == imdb_code) {
        return entry.path();
      }
    }
  } catch (const std::exception& e) {
    context.log.debug(std::string("find_existing_folder_by_imdb error: ") + e.what());
  }
  return std::nullopt;
}

std::vector<FoundTitleFolder> find_title_folders(const base::Context& context,
                                                 const fs::path& base_dir,
                                                 std::string_view imdb_code) {
  std::vector<FoundTitleFolder> found;
  std::error_code error;
  if (base_dir.empty() || imdb_code.empty() || !fs::is_directory(base_dir, error)) {
    return found;
  }
  try {
    for (const fs::directory_entry& entry : fs::directory_iterator(base_dir)) {
      // The cheap type test comes first, so markers are looked for only inside folders.
      if (is_folder(entry) &&
          read_marker(entry.path(), IMDB_ID_MARKER, &context.log) == imdb_code) {
        found.push_back({entry.path(), read_mode_from_folder(entry.path(), &context.log),
                         read_completion_marker(entry.path(), &context.log)});
      }
    }
  } catch (const std::exception& e) {
    context.log.debug(std::string("find_existing_folder_by_imdb error: ") + e.what());
  }
  // After a failed listing this still holds the folders matched before the failure, so a short
  // answer does not prove that no others exist.
  return found;
}

}  // namespace reelnest::batch
