#include "core/imaging/folder_shell_settings.h"

#include <exception>

#include "core/base/utf8_path.h"
#include "core/platform/platform.h"
#include "core/store/atomic_file.h"

namespace reelnest::imaging {

std::string desktop_ini_text(std::string_view icon_filename) {
  return "[.ShellClassInfo]\r\nIconResource=" + std::string(icon_filename) +
         ",0\r\nConfirmFileOp=0\r\n";
}

bool set_folder_icon(const base::Context& ctx, const std::filesystem::path& folder_path,
                     std::string_view icon_filename) {
  using platform::FileAttributes;
  try {
    const auto ini = folder_path / "desktop.ini";
    store::write_file_atomically(ini, desktop_ini_text(icon_filename));
    platform::set_file_attributes(ini, FileAttributes::hidden | FileAttributes::system);
    platform::set_file_attributes(folder_path / base::path_from_utf8(icon_filename),
                                  FileAttributes::hidden);
    platform::set_file_attributes(folder_path, FileAttributes::read_only);
    platform::notify_shell_associations_changed();
    return true;
  } catch (const std::exception& e) {
    ctx.log.error(std::string("خطا در تنظیم آیکون پوشه: ") + e.what());
    return false;
  }
}

}  // namespace reelnest::imaging
