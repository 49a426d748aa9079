#pragma once

#include <filesystem>
#include <string_view>

namespace reelnest::batch {

// A title folder is made under a hidden name with this head and given its real name once its
// markers are in, so that no real-named title folder is ever without them.
inline constexpr std::string_view BUILDING_FOLDER_HEAD = ".reelnest-building-";

// Makes the title folder `folder` (and the folders above it) holding the markers of
// `imdb_code` and `mode`. When another program took the name meanwhile, the next free name is
// used. Answers the folder made. Throws std::system_error / std::filesystem::filesystem_error
// when it cannot be made; nothing is left behind then.
std::filesystem::path make_title_folder(const std::filesystem::path& folder,
                                        std::string_view imdb_code, std::string_view mode);

}  // namespace reelnest::batch
