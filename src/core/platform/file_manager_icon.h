#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The folder icon that GIO-based file managers (GNOME Files, Nemo, Caja) show: the folder's
// "metadata::custom-icon" attribute, the icon file's URI, kept by the desktop's metadata store
// (the gvfs metadata daemon, reached over the session bus).
namespace reelnest::platform {

struct FileManagerIconFailure {
  bool no_store;        // no metadata store is reachable: no session bus, no metadata daemon
  std::string message;  // GIO's own message
};

// Stores `icon_file` as the custom icon of `folder`. Nothing on success, or when the system has
// no such store by design (Windows, where desktop.ini does the work).
std::optional<FileManagerIconFailure> set_file_manager_folder_icon(
    const std::filesystem::path& folder, const std::filesystem::path& icon_file);

}  // namespace reelnest::platform
