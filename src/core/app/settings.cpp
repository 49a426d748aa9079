#include "core/app/settings.h"

#include <cstdlib>

#include "core/app/build_defaults.h"
#include "core/platform/system_text.h"

namespace reelnest::app {
namespace {

struct Override {
  std::string base::Settings::*member;
  const char* settings_key;
  const char* environment_name;
};

constexpr Override OVERRIDES[] = {
    {&base::Settings::tmdb_api_key, "tmdb_api_key", "REELNEST_TMDB_API_KEY"},
    {&base::Settings::tmdb_api_base, "tmdb_api_base", "REELNEST_TMDB_API_BASE"},
    {&base::Settings::tmdb_image_base, "tmdb_image_base", "REELNEST_TMDB_IMAGE_BASE"},
    {&base::Settings::translate_url, "translate_url", "REELNEST_TRANSLATE_URL"},
    {&base::Settings::update_url, "update_url", "REELNEST_UPDATE_URL"},
    {&base::Settings::site_url, "site_url", "REELNEST_SITE_URL"},
    {&base::Settings::watermark_text, "watermark_text", "REELNEST_WATERMARK"},
    {&base::Settings::proxy, "proxy", "REELNEST_PROXY"},
    {&base::Settings::telegram_chat_id, "telegram_chat_id", "REELNEST_TELEGRAM_CHAT_ID"},
    {&base::Settings::telegram_api_base, "telegram_api_base", "REELNEST_TELEGRAM_API_BASE"},
};

constexpr const char* BOT_TOKEN_VARIABLE = "REELNEST_TELEGRAM_BOT_TOKEN";
// More titles ahead bring nothing once the image transfers are all busy; each holds its images.
constexpr long long MAX_PREFETCH_TITLES = 16;

}  // namespace

std::optional<std::string> process_environment(const char* name) {
  return platform::environment_variable(name);
}

base::Settings built_in_settings() {
  namespace d = build_defaults;
  return base::Settings{
      .tmdb_api_key = d::TMDB_API_KEY,
      .tmdb_api_base = d::TMDB_API_BASE,
      .tmdb_image_base = d::TMDB_IMAGE_BASE,
      .translate_url = d::TRANSLATE_URL,
      .update_url = d::UPDATE_URL,
      .site_url = d::SITE_URL,
      .watermark_text = d::WATERMARK_TEXT,
      .proxy = "",
      .telegram_chat_id = "",
      .telegram_api_base = d::TELEGRAM_API_BASE,
      .telegram_bot_token = "",
      .default_whatsapp_group_link = d::WHATSAPP_GROUP_LINK,
      .credits = {d::DEVELOPER_NAME, d::DEVELOPER_HANDLE, d::DEVELOPER_EMAIL, d::DEVELOPER_WEB},
  };
}

base::Settings resolve_settings(const store::Json& user_settings,
                                const EnvironmentLookup& environment) {
  base::Settings settings = built_in_settings();
  for (const Override& o : OVERRIDES) {
    if (user_settings.is_object()) {
      const auto stored = user_settings.find(o.settings_key);
      if (stored != user_settings.end() && stored->is_string()) {
        settings.*o.member = stored->get<std::string>();
      }
    }
    if (const auto value = environment(o.environment_name); value && !value->empty()) {
      settings.*o.member = *value;
    }
  }
  if (user_settings.is_object()) {
    const auto rate = user_settings.find("tmdb_requests_per_second");
    if (rate != user_settings.end() && rate->is_number() && rate->get<double>() > 0) {
      settings.tmdb_requests_per_second = rate->get<double>();
    }
    const auto prefetch = user_settings.find("prefetch_titles");
    if (prefetch != user_settings.end() && prefetch->is_number_integer() &&
        prefetch->get<long long>() >= 0 && prefetch->get<long long>() <= MAX_PREFETCH_TITLES) {
      settings.prefetch_titles = prefetch->get<int>();
    }
  }
  if (const auto token = environment(BOT_TOKEN_VARIABLE); token && !token->empty()) {
    settings.telegram_bot_token = *token;
  }
  return settings;
}

}  // namespace reelnest::app
