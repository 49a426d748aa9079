#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace reelnest::crash {

// What a cut run may leave anywhere under `root`: temporary files of writes, download parts and
// hidden title folders (their contents not listed again).
std::vector<std::filesystem::path> leftovers_under(const std::filesystem::path& root);

// Sets the modification time of everything under `root` (not `root` itself) `age` back.
void backdate_tree(const std::filesystem::path& root, std::chrono::minutes age);

// The paths of every file and folder under `folder`, relative to it, '/'-separated.
std::set<std::string> relative_names(const std::filesystem::path& folder);

// A folder directly inside a destination that carries an ".imdb_id" marker.
struct TitleFolder {
  std::filesystem::path path;
  std::string imdb_code;
  // The failed steps its completion marker lists; nothing without the marker.
  std::optional<std::vector<std::string>> completion;
  bool hidden = false;  // still under its hidden name
};

// The folders with an ".imdb_id" directly inside `destination`, hidden ones included.
std::vector<TitleFolder> title_folders_in(const std::filesystem::path& destination);

// Whether the folder's name ends in " (n)", the mark of a second folder of the same name.
bool has_number_suffix(const std::filesystem::path& folder);

}  // namespace reelnest::crash
