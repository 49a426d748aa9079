#include "update/background_check.h"

#include <chrono>
#include <exception>
#include <string>

#include "app/constants.h"
#include "store/encrypted_store.h"
#include "update/server_version.h"
#include "update/update_record.h"
#include "update/version_text.h"
#include "update/window_title.h"

namespace reelnest::update {
namespace {

constexpr std::chrono::seconds kBackgroundTimeout{5};

}  // namespace

bool check_updates_in_background(const UpdateServices& services) {
  const app::Context& context = services.context;
  try {
    const std::optional<std::string> server_version =
        fetch_server_version(services, kBackgroundTimeout);
    if (!server_version) {
      return false;
    }
    const bool newer = is_newer_version(*server_version, app::VERSION);
    if (newer) {
      store::save_encrypted_file(context, UPDATE_INFO_FILE,
                                 make_update_record(context, *server_version));
    } else {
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
