/*
 * Walks a folder tree and tests the name of each regular file, converted to UTF-8, against the
 * suffix or the exact program name. One vector is passed down by reference through the recursion,
 * so the order of the walk is the order of the result. File system errors leave as exceptions.
 */
#include "core/update/release_program.h"

#include "core/base/utf8_path.h"

namespace reelnest::update {
namespace {

void collect_release_programs(const std::filesystem::path& folder, std::string_view suffix,
                              std::string_view program_name,
                              std::vector<std::filesystem::path>& found) {
  // Held back until the listing ends: with "a/x.exe" and "b.exe" in the folder, "b.exe" is found
  // first.
  std::vector<std::filesystem::path> subfolders;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(folder)) {
    // Tested first because is_directory and is_regular_file follow links, which could lead out of
    // the tree or round in a circle.
    if (entry.is_symlink()) {
      continue;
    }
    if (entry.is_directory()) {
      subfolders.push_back(entry.path());
    } else if (entry.is_regular_file() &&
               is_release_program(base::utf8_of(entry.path().filename()), suffix, program_name)) {
      found.push_back(entry.path());
    }
  }
  for (const std::filesystem::path& subfolder : subfolders) {
    collect_release_programs(subfolder, suffix, program_name, found);
  }
}

}  // namespace

bool is_release_program(std::string_view file_name, std::string_view suffix,
                        std::string_view program_name) {
  // An empty suffix would match every name in ends_with, hence the exact comparison.
  return suffix.empty() ? file_name == program_name : file_name.ends_with(suffix);
}

std::vector<std::filesystem::path> find_release_programs(const std::filesystem::path& folder,
                                                         std::string_view suffix,
                                                         std::string_view program_name) {
  std::vector<std::filesystem::path> found;
  collect_release_programs(folder, suffix, program_name, found);
  return found;
}

}  // namespace reelnest::update
