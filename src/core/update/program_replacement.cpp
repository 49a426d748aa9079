#include "core/update/program_replacement.h"

#include <stdexcept>
#include <string>

#include "core/base/utf8_path.h"
#include "core/platform/file_replace.h"

namespace reelnest::update {
namespace {

// copy_file with overwrite_existing refuses an existing target in mingw's library, so the copy
// never overwrites: it is made under a fresh name and renamed over the older backup.
void back_up(const std::filesystem::path& program) {
  const std::filesystem::path backup = backup_path(program);
  std::filesystem::path copy = backup;
  copy += ".part";
  std::filesystem::remove(copy);  // left by an interrupted earlier install
  std::filesystem::copy_file(program, copy);
  std::filesystem::last_write_time(copy, std::filesystem::last_write_time(program));
  platform::replace_file(copy, backup);
}

// Puts the programs replaced so far back from their backups, newest first. Answers the
// failures to do so as text, empty when every one is back.
std::string put_back(const std::vector<ProgramReplacement>& replaced,
                     const ReplaceProgram& replace) {
  std::string failures;
  for (auto program = replaced.rbegin(); program != replaced.rend(); ++program) {
    try {
      replace(backup_path(program->installed), program->installed);
    } catch (const std::exception& error) {
      failures += (failures.empty() ? "" : "; ") +
                  ("cannot put back " + base::utf8_of(program->installed) + ": " + error.what());
    }
  }
  return failures;
}

}  // namespace

std::filesystem::path backup_path(const std::filesystem::path& executable) {
  std::filesystem::path backup = executable;
  backup += ".backup";
  return backup;
}

void replace_programs(const std::vector<ProgramReplacement>& replacements,
                      const ReplaceProgram& replace) {
  for (const ProgramReplacement& program : replacements) {
    back_up(program.installed);
  }
  std::vector<ProgramReplacement> replaced;
  for (const ProgramReplacement& program : replacements) {
    try {
      replace(program.release, program.installed);
    } catch (const std::exception& failure) {
      const std::string put_back_failures = put_back(replaced, replace);
      if (put_back_failures.empty()) {
        throw;
      }
      throw std::runtime_error(failure.what() + ("; " + put_back_failures));
    }
    replaced.push_back(program);
  }
}

}  // namespace reelnest::update
