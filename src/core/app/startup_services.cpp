#include "core/app/startup_services.h"

#include "core/app/app_data_dir.h"
#include "core/sharing/channel_links.h"
#include "core/store/user_settings.h"

namespace reelnest::app {

StartupServices::StartupServices(const EnvironmentLookup& environment)
    : paths_(base::AppPaths::inside(get_app_data_dir())),
      log_(paths_.log_file, clock_),
      context_{log_, clock_, paths_} {
  const store::Json user_settings = store::load_user_settings(context_);
  settings_ = resolve_settings(user_settings, environment);
  state_.links = sharing::read_channel_links(user_settings, settings_.default_whatsapp_group_link);
}

}  // namespace reelnest::app
