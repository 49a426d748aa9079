#pragma once

#include <filesystem>
#include <string_view>

namespace reelnest::batch {

// A path directly inside `parent_dir` at which nothing exists yet: `base_name` itself, else
// "{base_name} (2)", "(3)"... cleaned by sanitize_filename. Anything at a name counts, a file or
// a dangling link as much as a folder. The name is cleaned first and never names `parent_dir`
// itself or a folder above it. When the file system cannot be asked, the path of `base_name`.
// Creates nothing.
std::filesystem::path get_unique_folder_path(const std::filesystem::path& parent_dir,
                                             std::string_view base_name);

}  // namespace reelnest::batch
