#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace reelnest::update {

// Whether `file_name` is the release program: with a suffix, a name ending in it (compared
// case-sensitively, so "APP.EXE" is not ".exe"); without one, exactly `program_name`.
bool is_release_program(std::string_view file_name, std::string_view suffix,
                        std::string_view program_name);

// Every release program under `folder`, depth-first: a folder's own files before its
// subfolders, files and subfolders in the order the file system lists them. Symbolic links are
// neither taken nor followed.
std::vector<std::filesystem::path> find_release_programs(const std::filesystem::path& folder,
                                                         std::string_view suffix,
                                                         std::string_view program_name);

}  // namespace reelnest::update
