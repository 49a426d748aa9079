/*
 * Inspects a destination folder on disk for the harness and back-dates it. Title folders are
 * recognised by their marker file, while leftovers are recognised by name, using the naming rules
 * of the store, download and batch code. The functions share no state and read the disk afresh on
 * each call, so a result describes the tree only at that moment.
 */
#include "destination_tree.h"

#include <regex>

#include "core/base/utf8_path.h"
#include "core/batch/title_folder_making.h"
#include "core/batch/title_markers.h"
#include "core/download/partial_file.h"
#include "core/store/atomic_file.h"

namespace reelnest::crash {
namespace {

namespace fs = std::filesystem;

bool is_hidden_title_folder(const fs::directory_entry& entry) {
  return entry.is_directory() &&
         base::utf8_of(entry.path().filename()).starts_with(batch::BUILDING_FOLDER_HEAD);
}

}  // namespace

std::vector<fs::path> leftovers_under(const fs::path& root) {
  std::vector<fs::path> found;
  // An explicit iterator is needed because the loop has to steer the recursion, which a
  // range-based for does not allow.
  for (auto entry = fs::recursive_directory_iterator(root); entry != fs::end(entry); ++entry) {
    const std::string name = base::utf8_of(entry->path().filename());
    if (is_hidden_title_folder(*entry)) {
      found.push_back(entry->path());
      // A hidden folder counts as one leftover; without this, temporary files inside it would be
      // counted as well.
      entry.disable_recursion_pending();
    } else if (entry->is_regular_file() &&
               (store::is_temporary_file_name(name) || download::is_partial_download_name(name))) {
      found.push_back(entry->path());
    }
  }
  return found;
}

void backdate_tree(const fs::path& root, std::chrono::minutes age) {
  const fs::file_time_type then = fs::file_time_type::clock::now() - age;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    // Changing an entry's time does not touch its parent folder's time, so the order of the walk
    // does not matter.
    fs::last_write_time(entry.path(), then);
  }
}

std::set<std::string> relative_names(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    // Folders are listed as well as files, so an empty folder still shows up when two sets are
    // compared.
    names.insert(entry.path().lexically_relative(folder).generic_string());
  }
  return names;
}

std::vector<TitleFolder> title_folders_in(const fs::path& destination) {
  std::vector<TitleFolder> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(destination)) {
    if (!entry.is_directory()) {
      continue;
    }
    // A folder without the marker is skipped, even a hidden one; title_states() makes up for that
    // case.
    if (auto code = batch::read_marker(entry.path(), batch::IMDB_ID_MARKER)) {
      found.push_back({entry.path(), std::move(*code), batch::read_completion_marker(entry.path()),
                       is_hidden_title_folder(entry)});
    }
  }
  return found;
}

bool has_number_suffix(const fs::path& folder) {
  // The whole name has to match, and the space is required: "Name (2)" matches, "Name(2)" does
  // not. Being static, the pattern is compiled once.
  static const std::regex NUMBERED(R"(.* \([0-9]+\)$)");
  return std::regex_match(base::utf8_of(folder.filename()), NUMBERED);
}

}  // namespace reelnest::crash
