#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/batch/batch_run.h"
#include "core/metadata/title_info.h"

namespace reelnest::batch {

// Every name the build gives to what it puts directly into the title folder `folder` of the
// title `info`: the markers and the completion marker, the shell's desktop.ini and .directory,
// the folder icon and its PNG, the posters and their composites (the info poster), the trailer
// shortcut and the season folders. A download into the folder must not take one of them.
std::vector<std::string> title_folder_file_names(const BatchServices& services,
                                                 const std::filesystem::path& folder,
                                                 const metadata::TitleInfo& info,
                                                 std::string_view mode);

}  // namespace reelnest::batch
