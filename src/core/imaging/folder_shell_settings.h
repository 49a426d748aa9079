#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/context.h"

namespace reelnest::imaging {

inline constexpr std::string_view FOLDER_ICON_FILE = "foldericon.ico";
inline constexpr std::string_view DESKTOP_INI_FILE = "desktop.ini";
inline constexpr std::string_view DIRECTORY_ENTRY_FILE = ".directory";

// The "desktop.ini" text that points the shell at the icon: three lines, each ended by CR LF.
std::string desktop_ini_text(std::string_view icon_filename);

// The ".directory" text that points KDE's Dolphin at the icon: a desktop entry whose Icon= is
// the icon file relative to the folder ("./" marks a file beside the .directory file rather
// than a theme icon name). Lines end with LF.
std::string directory_entry_text(std::string_view icon_filename);

// Writes "desktop.ini" (hidden, system), hides the icon file, writes ".directory" (hidden),
// makes the folder read-only, stores the icon in the GIO metadata store when one is reachable
// (skipped with a DEBUG line otherwise) and asks the shell to redraw. Logs the error and returns
// false on failure; steps already done stay done.
[[nodiscard]] bool set_folder_icon(const base::Context& ctx,
                                   const std::filesystem::path& folder_path,
                                   std::string_view icon_filename = FOLDER_ICON_FILE);

}  // namespace reelnest::imaging
