/*
 * Checks every given folder, then sets the icons again under each and turns the two counts into an
 * exit status.
 */
#include "icons_command.h"

#include <filesystem>
#include <ostream>

#include "core/app/startup_services.h"
#include "core/base/utf8_path.h"
#include "core/imaging/folder_icon_refresh.h"

namespace reelnest::cli {

int run_icons(const CliOptions& options, std::ostream& out, std::ostream& err) {
  std::vector<std::filesystem::path> roots;
  for (const std::string& folder : options.icon_folders) {
    const std::filesystem::path root = base::path_from_utf8(folder);
    // With the error code a path that is missing or cannot be examined counts as no folder instead
    // of throwing a filesystem error.
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
      throw UsageError("not a folder: " + folder);
    }
    roots.push_back(root);
  }
  const app::StartupServices services;
  int refreshed = 0;
  int failed = 0;
  for (const std::filesystem::path& root : roots) {
    const imaging::FolderIconRefresh result =
        imaging::refresh_folder_icons(services.context(), root);
    refreshed += result.refreshed;
    for (const std::filesystem::path& folder : result.failed) {
      err << "آیکون این پوشه تنظیم نشد: " << base::utf8_of(folder) << '\n';
      ++failed;
    }
  }
  // Finding no icon at all counts as a failure.
  if (refreshed == 0 && failed == 0) {
    err << "هیچ پوشه‌ای با آیکون پیدا نشد\n";
    return EXIT_SOME_FAILED;
  }
  out << "آیکون " << refreshed << " پوشه دوباره تنظیم شد\n";
  // One failed folder decides the status: 5 set and 1 failed prints 5 and answers 1.
  return failed == 0 ? EXIT_ALL_BUILT : EXIT_SOME_FAILED;
}

}  // namespace reelnest::cli
