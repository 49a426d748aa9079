#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Starting other programs. No command shell is ever involved: the arguments reach the program
// exactly as given, whatever characters they hold.
namespace reelnest::platform {

// Starts `program` as a separate process that receives `arguments` (UTF-8; the first one is the
// program's own name) and returns without waiting for it. A program named without a folder is
// found by the system's standard search for programs, which includes the folders on PATH.
// Throws std::system_error when the program cannot be started.
void start_detached_process(const std::filesystem::path& program,
                            const std::vector<std::string>& arguments);

// The first file named `name` in the folders listed on PATH that the system would start, or
// nothing when there is none.
std::optional<std::filesystem::path> find_program_on_path(std::string_view name);

}  // namespace reelnest::platform
