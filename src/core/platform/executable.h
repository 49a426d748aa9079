#pragma once

#include <filesystem>
#include <string_view>

// The running program's own file, and how a new release takes its place.
namespace reelnest::platform {

// The full path of the running program's executable file. Throws std::system_error when the
// system does not tell it.
std::filesystem::path running_executable_path();

// The file-name suffix that marks a program: ".exe" on Windows, empty elsewhere.
std::string_view executable_suffix();

// Whether the system's file names are the same whatever the case of their letters: on Windows
// "Reelnest.exe" and "REELNEST.EXE" name one file.
bool file_names_ignore_case();

// Whether `executable` lies where the system's package manager installs programs: on Linux
// under /usr (/usr/local excepted), whose files the package owns and replaces. Never on Windows.
bool installed_by_package_manager(const std::filesystem::path& executable);

// Puts a copy of `new_file` in place of `executable`, which may be the running program. The
// copy keeps `new_file`'s modification time. On Windows the running file is renamed aside
// first (to "{executable}.old") because it cannot be overwritten while it runs, and is renamed
// back when the copy fails. Elsewhere the copy is written beside `executable`, given its
// permission bits (the executable bit included) and renamed over it, so the running binary is
// never written in place. Throws std::system_error or std::filesystem::filesystem_error; on
// failure `executable` is left as it was.
void replace_executable(const std::filesystem::path& new_file,
                        const std::filesystem::path& executable);

}  // namespace reelnest::platform
