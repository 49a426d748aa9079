#pragma once

#include <filesystem>

namespace reelnest::test {

// The modification time of a file or a folder, to the system's own precision (mingw-w64's
// std::filesystem::last_write_time reads whole seconds). Throws std::system_error when it
// cannot be read.
std::filesystem::file_time_type modification_time(const std::filesystem::path& path);

// Sets the modification time of a file or a folder. std::filesystem::last_write_time cannot
// set a folder's time with mingw-w64's C library (its _wutime opens files only).
// Throws std::system_error when the time cannot be set.
void set_modification_time(const std::filesystem::path& path, std::filesystem::file_time_type when);

}  // namespace reelnest::test
