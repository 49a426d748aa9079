#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/context.h"

namespace reelnest::imaging {

inline constexpr std::string_view FOLDER_ICON_FILE = "foldericon.ico";
// The icon's 256-pixel image as a PNG of its own: gdk-pixbuf (GNOME Files, Nemo, Caja) reads no
// ICO whose images are PNG-compressed, so the GIO metadata store names this file instead.
inline constexpr std::string_view FOLDER_ICON_PNG_FILE = ".foldericon.png";
inline constexpr std::string_view DESKTOP_INI_FILE = "desktop.ini";
inline constexpr std::string_view DIRECTORY_ENTRY_FILE = ".directory";

// The "desktop.ini" text that points the shell at the icon: three lines, each ended by CR LF.
std::string desktop_ini_text(std::string_view icon_filename);

// The ".directory" text that points KDE's Dolphin at the icon: a desktop entry whose Icon= is
// the icon file relative to the folder ("./" marks a file beside the .directory file rather
// than a theme icon name). Lines end with LF.
std::string directory_entry_text(std::string_view icon_filename);

// The 256-pixel image of the program's ICO file `ico` as it holds it (a PNG). Throws
// std::runtime_error when the file holds no such image or it is no PNG.
std::string icon_png_of_ico(std::string_view ico);

// Writes "desktop.ini" (hidden, system), hides the icon file, writes ".foldericon.png" from the
// icon (hidden), writes ".directory" (hidden), makes the folder read-only, stores the PNG in the
// GIO metadata store when one is reachable (skipped with a DEBUG line otherwise) and asks the
// shell to redraw. Run again on a folder that was moved, it points the store at the new place.
// Logs the error and returns false on failure; steps already done stay done.
[[nodiscard]] bool set_folder_icon(const base::Context& ctx,
                                   const std::filesystem::path& folder_path,
                                   std::string_view icon_filename = FOLDER_ICON_FILE);

}  // namespace reelnest::imaging
