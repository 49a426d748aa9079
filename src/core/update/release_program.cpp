/*
 * Finds the window and command-line programs in an unpacked release by their file names.
 * collect_files gathers the regular files, and find_release_programs goes through that list once,
 * comparing names by the rules of ProgramNaming, so the first match in list order wins.
 */
#include "core/update/release_program.h"

#include "core/base/utf8_path.h"
#include "core/net/ascii_text.h"

namespace reelnest::update {
namespace {

void collect_files(const std::filesystem::path& folder, std::vector<std::filesystem::path>& found) {
  std::vector<std::filesystem::path> subfolders;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(folder)) {
    // Comes first because is_directory and is_regular_file follow a link to its target; a link to
    // a parent folder would otherwise recurse without end.
    if (entry.is_symlink()) {
      continue;
    }
    if (entry.is_directory()) {
      subfolders.push_back(entry.path());
    } else if (entry.is_regular_file()) {
      found.push_back(entry.path());
    }
  }
  for (const std::filesystem::path& subfolder : subfolders) {
    collect_files(subfolder, found);
  }
}

bool is_program(std::string_view file_name, const ProgramNaming& naming,
                std::string_view running_file_name) {
  if (naming.suffix.empty()) {
    return naming.same_name(file_name, running_file_name);
  }
  // Keeps the subtraction below from wrapping: for ".exe", "a.c" is one character too short.
  // "setup.exe" passes and its last four characters are compared.
  if (file_name.size() < naming.suffix.size()) {
    return false;
  }
  return naming.same_name(file_name.substr(file_name.size() - naming.suffix.size()), naming.suffix);
}

}  // namespace

std::string ProgramNaming::file_name(std::string_view name) const {
  return std::string(name) + suffix;
}

bool ProgramNaming::same_name(std::string_view a, std::string_view b) const {
  // The release names are ASCII, and the system folds no other letter onto an ASCII one.
  return ignore_case ? net::equals_ignoring_case(a, b) : a == b;
}

ReleasePrograms find_release_programs(const std::filesystem::path& folder,
                                      const ProgramNaming& naming,
                                      std::string_view running_file_name) {
  std::vector<std::filesystem::path> files;
  collect_files(folder, files);
  const std::string window_name = naming.file_name(WINDOW_PROGRAM_NAME);
  const std::string cli_name = naming.file_name(CLI_PROGRAM_NAME);
  ReleasePrograms programs;
  std::optional<std::filesystem::path> other_program;
  for (const std::filesystem::path& file : files) {
    const std::string name = base::utf8_of(file.filename());
    // Tested before the fallback, so the command-line program is never taken for the window.
    if (naming.same_name(name, cli_name)) {
      // value_or keeps an earlier match, so later files of the same name change nothing.
      programs.cli = programs.cli.value_or(file);
    } else if (naming.same_name(name, window_name)) {
      programs.window = programs.window.value_or(file);
    } else if (!other_program && is_program(name, naming, running_file_name)) {
      other_program = file;
    }
  }
  // Decided after the loop, since a file with the proper window name may be listed after the
  // fallback and takes precedence.
  if (!programs.window) {
    programs.window = other_program;
  }
  return programs;
}

}  // namespace reelnest::update
