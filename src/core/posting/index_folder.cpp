/*
 * Finds where a title was last built, using the duplicate index. It walks the entries of one code
 * from the newest to the oldest and returns the first with the wanted mode whose folder still
 * exists.
 */
#include "core/posting/index_folder.h"

#include "core/base/utf8_path.h"
#include "core/batch/imdb_index.h"

namespace reelnest::posting {

std::optional<std::filesystem::path> indexed_title_folder(const base::Context& context,
                                                          std::string_view imdb_code,
                                                          std::string_view mode) {
  const std::vector<batch::ImdbIndexEntry> items =
      batch::get_imdb_items(batch::load_imdb_index(context), imdb_code);
  // The lists hold the folders in the order they were built.
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    // An entry may carry no path, so this test must come before the path is dereferenced below.
    if (!item->path || item->mode != mode) {
      continue;
    }
    const std::filesystem::path folder = base::path_from_utf8(*item->path);
    std::error_code error;
    // A folder that cannot be checked, for example on an unplugged drive, counts as gone, and the
    // search moves on to an older one.
    if (std::filesystem::is_directory(folder, error)) {
      return folder;
    }
  }
  return std::nullopt;
}

}  // namespace reelnest::posting
