/*
 * Checks the link before the folder and stops at the first problem, so one call shows at most one
 * error box.
 */
#include "core/download/download_request_check.h"

#include <filesystem>
#include <system_error>

#include "core/base/utf8_path.h"

namespace reelnest::download {

bool check_download_request(base::UserInterface& ui, std::string_view url,
                            std::string_view dest_folder) {
  if (url.empty()) {
    ui.show_error("خطا", "لطفاً آدرس دانلود را وارد کنید.");
    return false;
  }
  // With an error code, is_directory does not throw; a folder whose status cannot be read is
  // reported as invalid.
  std::error_code error;
  if (dest_folder.empty() ||
      !std::filesystem::is_directory(base::path_from_utf8(dest_folder), error)) {
    ui.show_error("خطا", "مسیر ذخیره معتبر نیست.");
    return false;
  }
  return true;
}

}  // namespace reelnest::download
