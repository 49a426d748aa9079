/*
 * Makes a folder show its icon in several file managers by writing the settings file each one
 * reads. set_folder_icon runs the steps in order, and the first exception ends them; the text
 * builders and icon_png_of_ico only compute contents. The ICO must already be in the folder, since
 * the PNG is taken from it.
 */
#include "core/imaging/folder_shell_settings.h"

#include <exception>
#include <stdexcept>

#include "core/base/utf8_path.h"
#include "core/imaging/ico_entry.h"
#include "core/imaging/ico_file.h"
#include "core/imaging/image_file.h"
#include "core/imaging/image_format.h"
#include "core/platform/file_manager_icon.h"
#include "core/platform/platform.h"
#include "core/store/atomic_file.h"

namespace reelnest::imaging {

std::string desktop_ini_text(std::string_view icon_filename) {
  // The 0 after the comma is the index of the icon within the file, and ConfirmFileOp=0 turns off
  // the shell's warning about moving or deleting a system folder.
  return "[.ShellClassInfo]\r\nIconResource=" + std::string(icon_filename) +
         ",0\r\nConfirmFileOp=0\r\n";
}

std::string directory_entry_text(std::string_view icon_filename) {
  return "[Desktop Entry]\nIcon=./" + std::string(icon_filename) + "\n";
}

std::string icon_png_of_ico(std::string_view ico) {
  std::string png = ico_entry_bytes(ico, ICO_LARGEST_SIZE);
  // An ICO entry may hold a bitmap instead of a PNG, so the bytes are checked before they are
  // saved under a .png name.
  if (image_format_of(png) != ImageFormat::png) {
    throw std::runtime_error("the icon's 256-pixel image is no PNG");
  }
  return png;
}

namespace {

// GIO-based file managers keep the icon in their own store; the icon is a nicety beside
// desktop.ini and .directory, so a failure here never fails the folder icon.
void set_file_manager_icon(const base::Context& ctx, const std::filesystem::path& folder_path,
                           const std::filesystem::path& icon_file) {
  // An empty result means success. Having no store to write to is logged only at DEBUG, while
  // other failures get a warning.
  const auto failure = platform::set_file_manager_folder_icon(folder_path, icon_file);
  if (!failure) {
    return;
  }
  const std::string message = "آیکون پوشه در حافظه مدیر فایل ذخیره نشد: " + failure->message;
  if (failure->no_store) {
    ctx.log.debug(message);
  } else {
    ctx.log.warning(message);
  }
}

}  // namespace

bool set_folder_icon(const base::Context& ctx, const std::filesystem::path& folder_path,
                     std::string_view icon_filename) {
  using platform::FileAttributes;
  try {
    const auto ini = folder_path / DESKTOP_INI_FILE;
    store::write_file_atomically(ini, desktop_ini_text(icon_filename));
    platform::set_file_attributes(ini, FileAttributes::hidden | FileAttributes::system);
    const auto icon_file = folder_path / base::path_from_utf8(icon_filename);
    platform::set_file_attributes(icon_file, FileAttributes::hidden);
    const auto icon_png = folder_path / FOLDER_ICON_PNG_FILE;
    // An ICO without a 256-pixel PNG throws here, so the function returns false before the
    // .directory file and the folder's attribute are touched.
    write_image_file(icon_png, icon_png_of_ico(store::read_whole_file(icon_file)));
    platform::set_file_attributes(icon_png, FileAttributes::hidden);
    const auto directory_entry = folder_path / DIRECTORY_ENTRY_FILE;
    store::write_file_atomically(directory_entry, directory_entry_text(icon_filename));
    platform::set_file_attributes(directory_entry, FileAttributes::hidden);
    // Windows Explorer heeds desktop.ini only in a folder marked read-only or system.
    platform::set_file_attributes(folder_path, FileAttributes::read_only);
    // Comes after the PNG is written, because the store refers to that file by its path.
    set_file_manager_icon(ctx, folder_path, icon_png);
    // Comes last so that the shell redraws with all the settings in place.
    platform::notify_shell_associations_changed();
    return true;
  } catch (const std::exception& e) {
    ctx.log.error(std::string("خطا در تنظیم آیکون پوشه: ") + e.what());
    return false;
  }
}

}  // namespace reelnest::imaging
