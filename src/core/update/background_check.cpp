/*
 * Runs an update check whose result goes to the stored record and the window title, with standard
 * exceptions ending as a debug line in the log. The record is brought up to date before the title
 * refresh is scheduled, so the refresh cannot run against the old one.
 */
#include "core/update/background_check.h"

#include <chrono>
#include <exception>
#include <string>

#include "core/base/constants.h"
#include "core/update/server_version.h"
#include "core/update/update_record.h"
#include "core/update/version_text.h"
#include "core/update/window_title.h"

namespace reelnest::update {

bool check_updates_in_background(const UpdateServices& services) {
  const base::Context& context = services.context;
  try {
    const std::optional<std::string> server_version =
        fetch_server_version(services, services.context.waits.background_update_timeout);
    if (!server_version) {
      return false;
    }
    const bool newer = is_newer_version(*server_version, base::VERSION);
    if (newer) {
      save_update_record(context, make_update_record(context, *server_version));
    } else {
      // Clears what an earlier check recorded once the running version has caught up with it.
      delete_update_record(context);
    }
    schedule_update_title(context, services.ui);
    return newer;
  } catch (const std::exception& error) {
    context.log.debug("خطا در بررسی آپدیت پسزمینه: " + std::string(error.what()));
    return false;
  }
}

}  // namespace reelnest::update
