#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/context.h"

namespace reelnest::batch {

// A folder directly inside `base_dir` whose ".imdb_id" marker holds `imdb_code`, in the order
// the file system lists them; deeper folders are not looked at. Nothing when `base_dir` is
// empty or not a folder, the code is empty, no folder matches or the listing fails (DEBUG log
// line). Unreadable markers are passed over.
std::optional<std::filesystem::path> find_existing_folder_by_imdb(
    const base::Context& context, const std::filesystem::path& base_dir,
    std::string_view imdb_code);

// A title folder the marker scan found, with what its markers say.
struct FoundTitleFolder {
  std::filesystem::path path;
  std::optional<std::string> mode;
  // The failed steps its completion marker lists; nothing when it has none.
  std::optional<std::vector<std::string>> completion;
};

// Every folder directly inside `base_dir` whose ".imdb_id" holds `imdb_code`, in the order the
// file system lists them, as find_existing_folder_by_imdb looks for them.
std::vector<FoundTitleFolder> find_title_folders(const base::Context& context,
                                                 const std::filesystem::path& base_dir,
                                                 std::string_view imdb_code);

}  // namespace reelnest::batch
