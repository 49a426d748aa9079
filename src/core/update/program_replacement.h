#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace reelnest::update {

// A program file of the installation and the release file that takes its place.
struct ProgramReplacement {
  std::filesystem::path release;
  std::filesystem::path installed;
};

using ReplaceProgram = std::function<void(const std::filesystem::path& new_file,
                                          const std::filesystem::path& executable)>;

// Replaces the installed programs together:
//   1. copies each to backup_path(installed), times kept, an older backup replaced (the copy is
//      written beside it and renamed over it, so a failed copy leaves the older backup whole),
//   2. puts each release file in its place with `replace`, in the order given.
// When one of them fails, the ones replaced before it are put back from their backups, so the
// installation is never half old, half new, and the failure is thrown again; the backups stay.
// Throws std::system_error or std::filesystem::filesystem_error, and std::runtime_error naming
// both failures when a program cannot be put back.
void replace_programs(const std::vector<ProgramReplacement>& replacements,
                      const ReplaceProgram& replace);

// "{executable}.backup"
std::filesystem::path backup_path(const std::filesystem::path& executable);

}  // namespace reelnest::update
