#include "core/app/startup_services.h"

#include "core/app/app_data_dir.h"
#include "core/app/tmdb_key.h"
#include "core/net/http_client.h"
#include "core/sharing/channel_links.h"
#include "core/store/data_store.h"
#include "core/store/user_settings.h"
#include "core/telegram/bot_token_store.h"

namespace reelnest::app {
namespace {

// REELNEST_LOG_LEVEL raises or lowers the log file's threshold; anything else keeps INFO.
base::LogLevel log_threshold(const EnvironmentLookup& environment) {
  const std::optional<std::string> name = environment("REELNEST_LOG_LEVEL");
  return name ? base::parse_log_level(*name).value_or(base::LogLevel::info) : base::LogLevel::info;
}

}  // namespace

StartupServices::StartupServices(const EnvironmentLookup& environment)
    : paths_(base::AppPaths::inside(get_app_data_dir())),
      log_(paths_.log_file, clock_, log_threshold(environment)),
      context_{log_, clock_, paths_} {
  // Before anything is read or saved: the store makes the key and owns every document.
  context_.store = std::make_shared<store::DataStore>(context_);
  context_.store->fold_journals();
  telegram::move_bot_token_out_of_settings(context_);
  const store::Json user_settings = store::load_user_settings(context_);
  settings_ = resolve_settings(user_settings, environment, [this](const std::string& text) {
    context_.log.warning(text);
    context_.notices->add(text);
  });
  apply_saved_tmdb_key(context_, settings_, environment);
  context_.http.proxy = settings_.proxy;
  // One pool for the whole program: every run, lookup and download reuses its connections.
  context_.http.connections = net::make_connection_pool();
  state_.links = sharing::read_channel_links(user_settings, settings_.default_whatsapp_group_link);
}

StartupServices::~StartupServices() {
  context_.store->fold_journals();
}

}  // namespace reelnest::app
