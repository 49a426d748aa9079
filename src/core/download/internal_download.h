#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

#include "core/base/context.h"
#include "core/base/user_interface.h"

namespace reelnest::download {

inline constexpr std::size_t DOWNLOAD_CHUNK_SIZE = 65536;

// Downloads `url` into the folder `dest_folder` (UTF-8) under the name _guess_filename_from_url
// gives, on the calling thread, reporting to the operation log and the user as it goes. With a
// known length every chunk writes a progress line and lets the window repaint. Answers whether
// the file was completed; every failure has been shown and logged by then. The file appears
// under its name only when complete; an existing file of that name is replaced.
bool download_file_internal(const base::Context& ctx, base::UserInterface& ui, std::string_view url,
                            std::string_view dest_folder);

}  // namespace reelnest::download
