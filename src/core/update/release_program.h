#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelnest::update {

// The release names of the two programs, before the system's suffix (".exe" on Windows).
inline constexpr std::string_view WINDOW_PROGRAM_NAME = "reelnest";
inline constexpr std::string_view CLI_PROGRAM_NAME = "reelnest-cli";

// How the programs of an installation and of an archive are named on this system.
struct ProgramNaming {
  std::string suffix;        // ".exe" on Windows, else empty
  bool ignore_case = false;  // Windows: "REELNEST.EXE" is "reelnest.exe"

  // `name` with the suffix, "reelnest-cli.exe" for CLI_PROGRAM_NAME on Windows.
  std::string file_name(std::string_view name) const;
  // Whether two file names name the same file on this system.
  bool same_name(std::string_view a, std::string_view b) const;
};

// The programs an update archive carries, each taken by its identity, never by the running
// file's name (which a user may have changed: "Reelnest.exe", "reelnest (1).exe").
struct ReleasePrograms {
  // The window: the first file named like WINDOW_PROGRAM_NAME; without one (an archive of a
  // single renamed program), the first program that is not the command-line program. With a
  // suffix a program is a file whose name ends in it; without one, a file named
  // `running_file_name`.
  std::optional<std::filesystem::path> window;
  // The command-line program: the first file named like CLI_PROGRAM_NAME.
  std::optional<std::filesystem::path> cli;
};

// Looks for the programs under `folder`, depth-first: a folder's own files before its
// subfolders, files and subfolders in the order the file system lists them. Symbolic links are
// neither taken nor followed.
ReleasePrograms find_release_programs(const std::filesystem::path& folder,
                                      const ProgramNaming& naming,
                                      std::string_view running_file_name);

}  // namespace reelnest::update
