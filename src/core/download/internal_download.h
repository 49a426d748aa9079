#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/context.h"
#include "core/base/user_interface.h"

namespace reelnest::download {

inline constexpr std::size_t DOWNLOAD_CHUNK_SIZE = 65536;

// Downloads `url` into the folder `dest_folder` (UTF-8) under the name _guess_filename_from_url
// gives, on the calling thread, reporting to the operation log and the user as it goes. With a
// known length every chunk writes a progress line. Answers whether the file was completed; every
// failure has been shown and logged by then. A stop asked for through `ui` ends the transfer
// within a tenth of a second, with the line "⏹ دانلود متوقف شد" and no box. The file
// appears under its name only when complete; an existing file of that name is replaced, unless
// the name is one of `names_in_use` (the folder's own files, which the download must not take):
// then it gets " (n)" before its extension (see name_clear_of). The body is asked for without a
// content coding and saved byte for byte as the server sent it.
bool download_file_internal(const base::Context& ctx, base::UserInterface& ui, std::string_view url,
                            std::string_view dest_folder,
                            const std::vector<std::string>& names_in_use = {});

}  // namespace reelnest::download
