/*
 * Passes a download on to a separate program and reports the result to the user. The request is
 * checked first, then the program located, a free file name chosen and the process started; the
 * first step that fails ends the call with false. Exceptions from locating, naming or starting all
 * reach the one handler, which logs them and shows the box.
 */
#include "core/download/idm_handoff.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "core/download/download_file_name.h"
#include "core/download/download_request_check.h"
#include "core/download/idm_program.h"
#include "core/download/name_in_use.h"
#include "core/platform/process.h"

namespace reelnest::download {

bool download_with_idm(const base::Context& ctx, base::UserInterface& ui, std::string_view url,
                       std::string_view dest_folder, const std::vector<std::string>& names_in_use) {
  if (!check_download_request(ui, url, dest_folder)) {
    return false;
  }
  try {
    const std::optional<std::filesystem::path> program = find_installed_idm();
    if (!program) {
      ui.show_error("IDM پیدا نشد",
                    "لطفاً IDM را نصب کنید یا مسیر IDMan.exe را به PATH اضافه کنید.");
      return false;
    }
    // No request has been made, so there is no response header to consult: a link without a usable
    // name gets the time-stamped one.
    const std::string file_name = name_clear_of(_guess_filename_from_url(ctx, url), names_in_use);
    ui.log_message("📁 پوشه ذخیره (IDM): " + std::string(dest_folder));
    platform::start_detached_process(*program,
                                     idm_arguments(*program, url, dest_folder, file_name));
    // Reached only when the start did not throw, so this line and the box below never announce a
    // failed start.
    ui.log_message("درخواست به IDM ارسال شد: " + std::string(url));
    ui.show_info("ارسال شد", "لینک به IDM ارسال شد.\n\nپوشه ذخیره:\n" + std::string(dest_folder));
    return true;
  } catch (const std::exception& error) {
    ctx.log.error(std::string("خطا در ارسال به IDM: ") + error.what());
    ui.show_error("خطا", std::string("ارسال به IDM ناموفق بود:\n") + error.what());
    return false;
  }
}

}  // namespace reelnest::download
