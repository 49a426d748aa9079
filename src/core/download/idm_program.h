#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Internet Download Manager: where it is looked for and what it is told.
namespace reelnest::download {

inline constexpr std::string_view IDM_PROGRAM_NAME = "IDMan.exe";

// The places IDM installs itself, in the order they are tried: its folder under
// %ProgramFiles(x86)% and under %ProgramFiles% (each only when the variable is set).
std::vector<std::filesystem::path> idm_install_locations();

// The first install location that exists, else IDMan.exe in a folder on PATH; nothing when IDM
// is found nowhere.
std::optional<std::filesystem::path> find_installed_idm();

// IDM's command line: download `url` into `dest_folder` as `file_name`, silently ("/n"), and
// exit after the download ("/q"). The program itself comes first.
std::vector<std::string> idm_arguments(const std::filesystem::path& program, std::string_view url,
                                       std::string_view dest_folder, std::string_view file_name);

}  // namespace reelnest::download
