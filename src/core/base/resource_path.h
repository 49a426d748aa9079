#pragma once

#include <filesystem>

namespace reelnest::base {

// Where the program's own resource files are found: the "resources" folder beside the
// executable (the Windows package) when there is one, else "share/reelnest" beside the
// executable's "bin" folder (an installation on Linux), otherwise the current working directory.
std::filesystem::path find_resource_dir(const std::filesystem::path& executable_dir);

// `relative_path` joined to the resource directory; whether the file exists is not checked.
std::filesystem::path resource_path(const std::filesystem::path& resource_dir,
                                    const std::filesystem::path& relative_path);

}  // namespace reelnest::base
