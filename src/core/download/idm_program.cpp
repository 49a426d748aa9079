/*
 * Locates the IDM executable and builds its command line. The usual install folders are tried
 * before PATH, so a copy there wins over one found on PATH.
 */
#include "core/download/idm_program.h"

#include <system_error>

#include "core/base/utf8_path.h"
#include "core/platform/process.h"
#include "core/platform/system_text.h"

namespace reelnest::download {
namespace {

std::optional<std::filesystem::path> existing_install_location() {
  for (const auto& location : idm_install_locations()) {
    std::error_code error;
    // A location that cannot be examined counts as absent, and the search goes on to the next one.
    if (std::filesystem::is_regular_file(location, error)) {
      return location;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::filesystem::path> idm_install_locations() {
  std::vector<std::filesystem::path> locations;
  for (const char* folder : {"ProgramFiles(x86)", "ProgramFiles"}) {
    const std::optional<std::string> programs = platform::environment_variable(folder);
    // An empty variable is skipped too; joined with the folder name it would give a relative path,
    // looked up in the working folder.
    if (programs && !programs->empty()) {
      locations.push_back(base::path_from_utf8(*programs) / "Internet Download Manager" /
                          base::path_from_utf8(IDM_PROGRAM_NAME));
    }
  }
  return locations;
}

std::optional<std::filesystem::path> find_installed_idm() {
  if (auto location = existing_install_location()) {
    return location;
  }
  return platform::find_program_on_path(IDM_PROGRAM_NAME);
}

// Each element is one whole argument, with a switch and its value kept separate, so a folder with
// spaces is not quoted here. The order matters: each value must directly follow its switch.
std::vector<std::string> idm_arguments(const std::filesystem::path& program, std::string_view url,
                                       std::string_view dest_folder, std::string_view file_name) {
  return {base::utf8_of(program),
          "/d",
          std::string(url),
          "/p",
          std::string(dest_folder),
          "/f",
          std::string(file_name),
          "/n",
          "/q"};
}

}  // namespace reelnest::download
