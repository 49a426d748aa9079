/*
 * Keeps one key in its own document of the data store and settles which source wins.
 * apply_saved_tmdb_key runs after resolve_settings, so a non-empty saved key replaces whatever key
 * the settings already hold, while a non-empty environment variable leaves them untouched.
 */
#include "core/app/tmdb_key.h"

#include "core/store/data_store.h"
#include "core/store/user_settings.h"

namespace reelnest::app {

std::string load_saved_tmdb_key(const base::Context& context) {
  const store::Json document = context.store->read(store::TMDB_KEY);
  const auto key = document.find(TMDB_KEY_MEMBER);
  return key != document.end() && key->is_string() ? key->get<std::string>() : std::string();
}

void save_tmdb_key(const base::Context& context, std::string_view key) {
  context.store->write(store::TMDB_KEY, {{std::string(TMDB_KEY_MEMBER), std::string(key)}});
}

void apply_saved_tmdb_key(const base::Context& context, base::Settings& settings,
                          const EnvironmentLookup& environment) {
  // A variable set to an empty string counts as not set, so the saved key still applies.
  if (const auto named = environment(TMDB_KEY_VARIABLE); named && !named->empty()) {
    return;
  }
  if (std::string saved = load_saved_tmdb_key(context); !saved.empty()) {
    settings.tmdb_api_key = std::move(saved);
  }
}

base::Settings current_settings(const base::Context& context,
                                const EnvironmentLookup& environment) {
  base::Settings settings = resolve_settings(store::load_user_settings(context), environment);
  apply_saved_tmdb_key(context, settings, environment);
  return settings;
}

}  // namespace reelnest::app
