#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/context.h"

namespace reelnest::imaging {

inline constexpr std::string_view FOLDER_ICON_FILE = "foldericon.ico";

// The "desktop.ini" text that points the shell at the icon: three lines, each ended by CR LF.
std::string desktop_ini_text(std::string_view icon_filename);

// Writes "desktop.ini" (hidden, system), hides the icon file, makes the folder read-only and
// asks the shell to redraw. Logs the error and returns false on failure; steps already done
// stay done.
bool set_folder_icon(const base::Context& ctx, const std::filesystem::path& folder_path,
                     std::string_view icon_filename = FOLDER_ICON_FILE);

}  // namespace reelnest::imaging
