/*
 * Builds the settings of a run in layers. resolve_settings starts from built_in_settings, lays the
 * text members of the user's settings file over them, and the environment over those. The two
 * number settings come from the file alone and the bot token from the environment alone. A stored
 * value of the wrong kind is told through the notice and skipped, so it does not stop the
 * start-up.
 */
#include "core/app/settings.h"

#include <cstdlib>
#include <sstream>

#include "core/app/build_defaults.h"
#include "core/metadata/tmdb_gate.h"
#include "core/platform/system_text.h"

namespace reelnest::app {
namespace {

// Ties a text member of Settings to its two outside names; resolve_settings loops over the rows,
// so a new overridable text setting needs only a row.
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

// Told after the member's name.
constexpr const char* NOT_TEXT_NOTICE =
    " در user_settings.json متن نیست و پذیرفته نشد؛ "
    "مقدار پیش‌فرض به کار رفت.";

// Kept out of OVERRIDES because a row there would also read the token from the settings file.
constexpr const char* BOT_TOKEN_VARIABLE = "REELNEST_TELEGRAM_BOT_TOKEN";
// More titles ahead bring nothing once the image transfers are all busy; each holds its images.
constexpr double MAX_PREFETCH_TITLES = 16;

// A number member of the settings file and the values it may take.
struct NumberRange {
  const char* settings_key;
  double min;
  double max;
  bool whole;
};

constexpr NumberRange TMDB_RATE_RANGE{"tmdb_requests_per_second",
                                      metadata::TmdbGate::MIN_REQUESTS_PER_SECOND,
                                      metadata::TmdbGate::MAX_REQUESTS_PER_SECOND, false};
// Both ends are allowed: 0 and 16 pass, while 17 is refused and the default stays, rather than
// being cut down to 16.
constexpr NumberRange PREFETCH_RANGE{"prefetch_titles", 0, MAX_PREFETCH_TITLES, true};

// The shortest decimal text of a setting's number, whatever the process locale is.
std::string number_text(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << value;
  return text.str();
}

// An empty notice is allowed; the texts are then dropped.
void tell(const SettingsNotice& notice, const std::string& text) {
  if (notice) {
    notice(text);
  }
}

// Null when the settings are not an object or lack the key. The pointer leads into
// `user_settings`, so it must not outlive it.
const store::Json* stored_member(const store::Json& user_settings, const char* key) {
  if (!user_settings.is_object()) {
    return nullptr;
  }
  const auto stored = user_settings.find(key);
  return stored == user_settings.end() ? nullptr : &*stored;
}

// The member's number when it lies in `range`; nothing (told) when it is not such a number.
std::optional<double> number_in_range(const store::Json& user_settings, const NumberRange& range,
                                      double default_value, const SettingsNotice& notice) {
  // A missing member is normal and is not told; only one that is present and refused is.
  const store::Json* stored = stored_member(user_settings, range.settings_key);
  if (stored == nullptr) {
    return std::nullopt;
  }
  // Read as a double, a whole number too large for an integer type stays comparable; the
  // comparisons are false for NaN.
  const double value = stored->is_number() ? stored->get<double>() : 0.0;
  // is_number() is asked again because the 0.0 standing in for a non-number above would lie within
  // a range that starts at 0, as PREFETCH_RANGE does.
  const bool fits = stored->is_number() && (!range.whole || stored->is_number_integer()) &&
                    value >= range.min && value <= range.max;
  if (fits) {
    return value;
  }
  tell(notice, "مقدار " + std::string(range.settings_key) + " در user_settings.json پذیرفته نشد (" +
                   (range.whole ? "عددی درست" : "عددی") + " از " + number_text(range.min) + " تا " +
                   number_text(range.max) + " لازم است)؛ مقدار پیش‌فرض " +
                   number_text(default_value) + " به کار رفت.");
  return std::nullopt;
}

}  // namespace

// The lookup into the real environment, in the form resolve_settings takes; as it is a parameter
// there, a caller can pass another one.
std::optional<std::string> process_environment(const char* name) {
  return platform::environment_variable(name);
}

base::Settings built_in_settings() {
  namespace d = build_defaults;
  // Designated initializers must follow the order in which Settings declares its members. The
  // request rate and prefetch_titles are not named here, so they keep the defaults Settings gives
  // them, which resolve_settings passes on as default values.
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
                                const EnvironmentLookup& environment,
                                const SettingsNotice& notice) {
  base::Settings settings = built_in_settings();
  // The environment comes second so that it wins: with "a" stored for proxy and "b" in
  // REELNEST_PROXY the result is "b"; with that variable empty or unset it is "a".
  for (const Override& o : OVERRIDES) {
    if (const store::Json* stored = stored_member(user_settings, o.settings_key)) {
      // Empty text in the file is accepted and replaces the default, unlike an empty variable.
      if (stored->is_string()) {
        settings.*o.member = stored->get<std::string>();
      } else {
        tell(notice, "مقدار " + std::string(o.settings_key) + NOT_TEXT_NOTICE);
      }
    }
    if (const auto value = environment(o.environment_name); value && !value->empty()) {
      settings.*o.member = *value;
    }
  }
  if (const auto rate = number_in_range(user_settings, TMDB_RATE_RANGE,
                                        settings.tmdb_requests_per_second, notice)) {
    settings.tmdb_requests_per_second = *rate;
  }
  if (const auto ahead =
          number_in_range(user_settings, PREFETCH_RANGE, settings.prefetch_titles, notice)) {
    // The cast loses nothing: the range has let through only whole numbers from 0 to 16.
    settings.prefetch_titles = static_cast<int>(*ahead);
  }
  // An empty variable counts as unset, and the token stays the empty text of the built-in
  // settings.
  if (const auto token = environment(BOT_TOKEN_VARIABLE); token && !token->empty()) {
    settings.telegram_bot_token = *token;
  }
  return settings;
}

}  // namespace reelnest::app
